# A thin front over the CMake presets. Each target first installs the Debian
# packages it needs that are missing, so a fresh Debian 12 machine needs nothing else.
.PHONY: run test test-sanitize fuzz bench deps format clean

FUZZ_SECONDS ?= 60
JOBS ?= $(shell nproc)

run: deps
	cmake --preset dev >/dev/null
	cmake --build --preset dev --target demo-json -j $(JOBS)
	./build/bin/demo-json

test: deps
	cmake --preset dev >/dev/null
	cmake --build --preset dev -j $(JOBS)
	ctest --preset dev -j $(JOBS)

test-sanitize: deps
	cmake --preset sanitize >/dev/null
	cmake --build --preset sanitize -j $(JOBS)
	ctest --preset sanitize -j $(JOBS)

fuzz:
	scripts/install-deps build fuzz
	fuzz/run $(FUZZ_SECONDS)

bench:
	scripts/install-deps build bench
	cmake --preset bench >/dev/null
	cmake --build --preset bench -j $(JOBS)
	bench/run
	bench/cli_run

deps:
	@scripts/install-deps build

format:
	git ls-files '*.cpp' '*.h' | xargs clang-format -i

clean:
	rm -rf build build-sanitize build-bench build-fuzz
