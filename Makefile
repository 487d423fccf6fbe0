# The two commands a newcomer needs: `make play` and `make test`. Both install what is
# missing first (scripts/install-deps.sh) and build Release into build/.
BUILD ?= build
JOBS ?= $(shell nproc)
# `make fuzz`: every libFuzzer harness of tests/fuzz for FUZZ_SECONDS each, built with clang
# into its own folder; new inputs go to FUZZ_BUILD/corpus, crashes to FUZZ_BUILD/crashes.
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60
FUZZERS := scenario scene prefs

.PHONY: all deps configure build play test bench fuzz clean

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

fuzz: deps
	@cmake -S . -B $(FUZZ_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++-14 \
	  -DLAGOON_FUZZ=ON >/dev/null
	@cmake --build $(FUZZ_BUILD) -j $(JOBS) --target lagoon_fuzzers
	@mkdir -p $(FUZZ_BUILD)/crashes
	@for fuzzer in $(FUZZERS); do \
	  mkdir -p $(FUZZ_BUILD)/corpus/$$fuzzer; \
	  echo "fuzz: $$fuzzer for $(FUZZ_SECONDS) s"; \
	  ./$(FUZZ_BUILD)/fuzz/$${fuzzer}_fuzz -max_total_time=$(FUZZ_SECONDS) -print_final_stats=1 \
	    -artifact_prefix=$(FUZZ_BUILD)/crashes/$$fuzzer- $(FUZZ_BUILD)/corpus/$$fuzzer tests/fuzz/$$fuzzer \
	    || exit 1; \
	done

clean:
	rm -rf $(BUILD) $(FUZZ_BUILD)
