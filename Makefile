# The two commands of the README: `make play` and `make test`; `make bench`
# measures the engine's speed, `make windows` builds the Windows zips.
# Both install what is missing, configure and build; they are quick when
# everything is already there.

BUILD      := build
SAN_BUILD  := build-sanitize
FUZZ_BUILD := build-fuzz
JOBS       := $(shell nproc 2>/dev/null || echo 2)
FUZZ_SECONDS ?= 60
FUZZ_JOBS    ?= 4

.PHONY: play test deps configure build windows sanitize fuzz-build fuzz regressions bench clean

deps:
	@tools/setup-deps.sh

configure: deps
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null

# Everything: the game, every tool, the tests and the benchmarks.
build: configure
	@cmake --build $(BUILD) -j $(JOBS)

# The game and its data alone (the data needs the converter, which the
# target data builds first); the tests, the benchmarks and the other tools
# wait for build. The game reads ./data/, which the build prepares inside
# the build directory.
play: configure
	@cmake --build $(BUILD) -j $(JOBS) --target ledge data
	cd $(BUILD) && ./ledge

test: build
	@$(MAKE) --no-print-directory windows
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)
	@$(MAKE) --no-print-directory sanitize
	@$(MAKE) --no-print-directory regressions

# The Windows game and the level maker's tools, cross-built with mingw-w64:
# dist/ledge-windows-x86_64.zip and dist/ledge-tools-windows-x86_64.zip.
# The libraries are built once into $(BUILD)/windows/ and kept there.
windows: build
	@JOBS=$(JOBS) tools/windows/build.sh $(BUILD)

# The headless tests once more, with AddressSanitizer and UndefinedBehaviorSanitizer.
sanitize: deps
	@cmake -S . -B $(SAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DLEDGE_SANITIZE=ON >/dev/null
	@cmake --build $(SAN_BUILD) -j $(JOBS)
	cd $(SAN_BUILD) && ctest -L headless --output-on-failure -j $(JOBS)

# The fuzz targets, built with clang, libFuzzer and both sanitizers.
fuzz-build: deps
	@cmake -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLEDGE_FUZZ=ON \
	       -DCMAKE_CXX_COMPILER=clang++ >/dev/null
	@cmake --build $(FUZZ_BUILD) -j $(JOBS)

# Every fuzz target once over its regression inputs: no fuzzing, quick.
regressions: fuzz-build
	cd $(FUZZ_BUILD) && ctest -L regression --output-on-failure -j $(JOBS)

# Each fuzz target for FUZZ_SECONDS, FUZZ_JOBS at a time, then the soak of
# the game step; fails on any crash, leak, timeout or running out of memory.
fuzz: fuzz-build
	fuzz/run.sh $(FUZZ_BUILD) $(FUZZ_SECONDS) $(FUZZ_JOBS)

# The engine's speed in one table, with the goals it is held to; not part of
# test. Needs no screen but the private X server it starts for the processor time.
bench: build
	$(BUILD)/bench/ledge-bench

clean:
	rm -rf $(BUILD) $(SAN_BUILD) $(FUZZ_BUILD) dist
