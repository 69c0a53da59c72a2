# The two commands of the README. Each does all set-up itself: packages, configure, build.
# `make run` plays the optimised build a player wants; `make test` tests the debug build.
JOBS ?= $(shell nproc)
# The nested build's "Entering directory" lines say nothing here.
MAKEFLAGS += --no-print-directory

.PHONY: run test deps build-release build-debug bench clean

run: build-release
	build/release/src/app/ringpaw play

test: build-debug
	ctest --test-dir build/debug --output-on-failure -j $(JOBS)

deps:
	@scripts/install-deps.sh

build-release build-debug: build-%: deps
	@cmake --preset $* >/dev/null
	@cmake --build build/$* -j $(JOBS)

bench:
	scripts/bench.sh

clean:
	rm -rf build
