# The two commands a newcomer needs: `make play` and `make test`. Both install what is
# missing first (scripts/install-deps.sh) and build Release into build/.
BUILD ?= build
JOBS ?= $(shell nproc)

.PHONY: all deps configure build play test bench clean

all: build

deps:
	@bash scripts/install-deps.sh

configure: deps
	@cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

play: build
	./$(BUILD)/lagoon

test: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

bench: build
	./$(BUILD)/bench/lagoon_bench

clean:
	rm -rf $(BUILD)
