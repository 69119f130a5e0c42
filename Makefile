# A thin front over the CMake presets. Each target first installs the Debian
# packages it needs that are missing, so a fresh Debian 12 machine needs nothing else
# (DEMO_NO_INSTALL=1 skips that, see scripts/install-deps).
.PHONY: run test test-sanitize fuzz bench package check-package deps format clean

FUZZ_SECONDS ?= 60
JOBS ?= $(shell nproc)

# Configures a preset. Its report stays out of the way while it succeeds (its warnings and
# notices, on the error output, still show); when it fails, the report follows the errors.
configure = @echo "cmake --preset $(1)"; \
	report=$$(cmake --preset $(1)) || { \
	echo "La configuration « $(1) » a échoué ; son compte rendu :" >&2; \
	printf '%s\n' "$$report" >&2; exit 1; }

# The program starts in a folder of the build, so that the demo.json it writes stays out
# of the checkout.
run: deps
	$(call configure,dev)
	cmake --build --preset dev --target demo-json -j $(JOBS)
	mkdir -p build/run
	cd build/run && ../bin/demo-json

test: deps
	$(call configure,dev)
	cmake --build --preset dev -j $(JOBS)
	ctest --preset dev -j $(JOBS)

test-sanitize: deps
	$(call configure,sanitize)
	cmake --build --preset sanitize -j $(JOBS)
	ctest --preset sanitize -j $(JOBS)

fuzz:
	scripts/install-deps fuzz
	fuzz/run $(FUZZ_SECONDS)

bench:
	scripts/install-deps build bench
	$(call configure,bench)
	cmake --build --preset bench -j $(JOBS)
	bench/run
	bench/cli_run

# The Debian package, build/demo-json_<version>_<arch>.deb.
package:
	scripts/install-deps build package
	$(call configure,dev)
	cmake --build --preset dev -j $(JOBS)
	cd build && cpack

check-package: package
	scripts/check-package build/demo-json_*.deb

deps:
	@scripts/install-deps build

format:
	scripts/install-deps format
	git ls-files '*.cpp' '*.h' | xargs clang-format -i

clean:
	rm -rf build build-core build-sanitize build-bench build-fuzz
