# Thin wrapper over the CMake presets; see README.md.
JOBS ?= $(shell nproc)
ARGS ?=

.PHONY: all deps build run test bench clean

all: build

deps:
	./scripts/install-deps.sh

build: deps
	cmake --preset dev
	cmake --build --preset dev -j $(JOBS)

run: build
	./build/dev/apps/throwmerge/throwmerge $(ARGS)

test: deps
	cmake --preset ci
	cmake --build --preset ci -j $(JOBS)
	./scripts/run-tests.sh ci

bench: deps
	cmake --preset release -DTM_BUILD_BENCH=ON
	cmake --build --preset release -j $(JOBS)
	cmake --build --preset release --target run_benchmarks

clean:
	rm -rf build
