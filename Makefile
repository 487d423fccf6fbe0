# The two commands a newcomer needs: `make play` and `make test`. Both install what is
# missing first (scripts/install-deps.sh) and build Release into build/.
BUILD ?= build
JOBS ?= $(shell nproc)
# `make fuzz`: every libFuzzer harness of tests/fuzz for FUZZ_SECONDS each, built with clang
# into its own folder; new inputs go to FUZZ_BUILD/corpus, crashes to FUZZ_BUILD/crashes. One
# input that runs FUZZ_TIMEOUT seconds is a hang and fails the run (libFuzzer waits 20 minutes).
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60
FUZZ_TIMEOUT ?= 30
FUZZERS := scenario scene prefs dump scenario_run scene_step image
# `make cross-arm64`: the headless engine, game and their tests built for arm64 with Debian's
# cross compiler and run under qemu-user, so code that only works on x86-64 fails here. The
# tests left out start a second thread or process: one forks a child that saves in a loop,
# two post ad events from another thread, two fork a child that writes past its file-size
# limit, and the file-kind tables read each file on a thread with a deadline (a pipe must not
# hang them); under qemu-user the forked child spins and the other thread never finishes (the
# emulator's threads, not the game's), and they test no processor. Each test has five minutes,
# so a hang fails instead of stalling.
CROSS_BUILD ?= build-arm64
CROSS_SKIP := PrefsDurabilityTest\.KilledSaveLeavesOneCompleteSave|AdEvents\.EventsPostedFromAnotherThread|AdEvents\.PostingWhileTheMainThreadDelivers|NewFileTest\.AWriteThatFailsPartWayLeavesNothingBehind|PhotoTest\.AWriteThatFailsPartWayLeavesNoFileBehind|ReadRegularFileTest\.|BadSceneFileTest\.RefusedAsTheMainFileAnIncludeAndATemplate/(Folder|DevZero|NamedPipe|Huge)

# `make play` needs only the packages that build and run the game (install-deps.sh's play
# set): a tree it configures first builds no tests; one configured for the tests keeps them.
PLAY_TESTS := $(if $(wildcard $(BUILD)/CMakeCache.txt),,-DLAGOON_TESTS=OFF)

# `make cross-arm64-libcxx`: the same built with clang and libc++, the phones' C++ library,
# with GoogleTest built from its sources in the tree; the same tests left out.
CROSS_LIBCXX_BUILD ?= build-arm64-libcxx

.PHONY: all deps deps-play configure build play test bench fuzz cross-arm64 cross-arm64-libcxx web serve-web test-web clean

# `make web`: the game for the browser in WEB_BUILD/web (scripts/web-deps.sh builds its
# libraries first, from Debian's source packages, into a cache outside the tree);
# `make serve-web` serves that folder on 127.0.0.1:WEB_PORT; `make test-web` drives the page in
# headless Chromium (tests/web): the screenshot scenario beside the desktop's, the save
# across a reload, offline play, pausing on hiding and the refill across a closed tab.
WEB_BUILD ?= build-web
WEB_PORT ?= 8765
WEB_JOBS ?= 8

all: build

deps:
	@bash scripts/install-deps.sh test

deps-play:
	@bash scripts/install-deps.sh play

configure: deps
	@cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release -DLAGOON_TESTS=ON >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

play: deps-play
	@cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release $(PLAY_TESTS) >/dev/null
	@cmake --build $(BUILD) -j $(JOBS) --target lagoon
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
	  ./$(FUZZ_BUILD)/fuzz/$${fuzzer}_fuzz -max_total_time=$(FUZZ_SECONDS) -timeout=$(FUZZ_TIMEOUT) -print_final_stats=1 \
	    -artifact_prefix=$(FUZZ_BUILD)/crashes/$$fuzzer- $(FUZZ_BUILD)/corpus/$$fuzzer tests/fuzz/$$fuzzer \
	    || exit 1; \
	done

cross-arm64: deps
	@cmake -S . -B $(CROSS_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_TOOLCHAIN_FILE=cmake/aarch64-linux-gnu.cmake \
	  -DLAGOON_HEADLESS_ONLY=ON -DLAGOON_BENCH=OFF >/dev/null
	@cmake --build $(CROSS_BUILD) -j $(JOBS)
	@aarch64-linux-gnu-readelf -h $(CROSS_BUILD)/tests/lagoon_game_tests | grep -q 'AArch64' \
	  || { echo "cross-arm64: the tests were not built for arm64" >&2; exit 1; }
	ctest --test-dir $(CROSS_BUILD) --output-on-failure -j $(JOBS) --timeout 300 -E '$(CROSS_SKIP)'

cross-arm64-libcxx: deps
	@cmake -S . -B $(CROSS_LIBCXX_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release \
	  -DCMAKE_TOOLCHAIN_FILE=cmake/aarch64-linux-gnu-clang-libcxx.cmake -DLAGOON_HEADLESS_ONLY=ON -DLAGOON_BENCH=OFF >/dev/null
	@cmake --build $(CROSS_LIBCXX_BUILD) -j $(JOBS)
	@aarch64-linux-gnu-readelf -h $(CROSS_LIBCXX_BUILD)/tests/lagoon_game_tests | grep -q 'AArch64' \
	  || { echo "cross-arm64-libcxx: the tests were not built for arm64" >&2; exit 1; }
	@# libc++'s names are std::__1::...; std::__cxx11:: is libstdc++'s (the installed GoogleTest's).
	@aarch64-linux-gnu-nm -C $(CROSS_LIBCXX_BUILD)/tests/lagoon_game_tests | grep -q 'std::__1::' \
	  || { echo "cross-arm64-libcxx: the tests were not built with libc++" >&2; exit 1; }
	@! aarch64-linux-gnu-nm -C $(CROSS_LIBCXX_BUILD)/tests/lagoon_game_tests | grep -q 'std::__cxx11::' \
	  || { echo "cross-arm64-libcxx: the tests hold code built for libstdc++" >&2; exit 1; }
	ctest --test-dir $(CROSS_LIBCXX_BUILD) --output-on-failure -j $(JOBS) --timeout 300 -E '$(CROSS_SKIP)'

web:
	@prefix=$$(bash scripts/web-deps.sh $(WEB_JOBS)) && \
	export NODE_PATH=/usr/share/nodejs EM_PKG_CONFIG_PATH=$$prefix/lib/pkgconfig:$$prefix/share/pkgconfig && \
	emcmake cmake -S . -B $(WEB_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_FIND_ROOT_PATH=$$prefix \
	  -DCMAKE_PREFIX_PATH=$$prefix -DLAGOON_ICU_DATA=$$(ls $$prefix/share/icu-data/icudt*l.dat) >/dev/null && \
	cmake --build $(WEB_BUILD) -j $(JOBS)

serve-web: web
	@echo "serve-web: http://127.0.0.1:$(WEB_PORT)/ (Ctrl-C stops it)"
	@/usr/bin/python3 -m http.server --bind 127.0.0.1 --directory $(WEB_BUILD)/web $(WEB_PORT) >/dev/null

test-web: web build
	/usr/bin/python3 tests/web/check_page.py --page $(WEB_BUILD)/web --desktop $(BUILD)/lagoon --out $(WEB_BUILD)/check

clean:
	rm -rf $(BUILD) $(FUZZ_BUILD) $(CROSS_BUILD) $(CROSS_LIBCXX_BUILD) $(WEB_BUILD)
