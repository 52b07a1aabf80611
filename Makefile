# The two commands of the README: `make play` and `make test`; `make bench`
# measures the engine's speed.
# Both install what is missing, configure and build; they are quick when
# everything is already there.

BUILD      := build
SAN_BUILD  := build-sanitize
JOBS       := $(shell nproc 2>/dev/null || echo 2)

.PHONY: play test deps build sanitize bench clean

deps:
	@tools/setup-deps.sh

build: deps
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	@cmake --build $(BUILD) -j $(JOBS)

# The game reads ./data/, which the build prepares inside the build directory.
play: build
	cd $(BUILD) && ./ledge

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)
	@$(MAKE) --no-print-directory sanitize

# The headless tests once more, with AddressSanitizer and UndefinedBehaviorSanitizer.
sanitize: deps
	@cmake -S . -B $(SAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DLEDGE_SANITIZE=ON >/dev/null
	@cmake --build $(SAN_BUILD) -j $(JOBS)
	cd $(SAN_BUILD) && ctest -L headless --output-on-failure -j $(JOBS)

# The engine's speed in one table, with the goals it is held to; not part of
# test. Needs no screen but the private X server it starts for the processor time.
bench: build
	$(BUILD)/bench/ledge-bench

clean:
	rm -rf $(BUILD) $(SAN_BUILD)
