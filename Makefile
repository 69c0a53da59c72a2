# The two commands of the README. Each does all set-up itself: packages, configure, build.
PRESET ?= debug
BUILD := build/$(PRESET)
JOBS ?= $(shell nproc)

.PHONY: run test deps configure build bench clean

run: build
	$(BUILD)/src/app/ringpaw play

test: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

deps:
	@scripts/install-deps.sh

configure: deps
	@cmake --preset $(PRESET) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

bench:
	scripts/bench.sh

clean:
	rm -rf build
