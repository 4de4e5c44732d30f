# The two commands of the README, and a few more for developers.
# Each one first installs what is missing, then configures and builds.
JOBS ?= $(shell nproc)
FUZZ_SECONDS ?= 60
# ON makes every compiler warning an error (.ci/run sets it).
WERROR ?= OFF
CONFIGURE_FLAGS = -DVELKARD_WERROR=$(WERROR)

.PHONY: run test setup configure build bench package fuzz test-sanitize screenshot clean

setup:
	@scripts/setup

configure: setup
	cmake --preset default $(CONFIGURE_FLAGS)

build: configure
	cmake --build --preset default -j $(JOBS)

# Only what it starts: the program and its printing module, not the tests,
# benchmarks and fuzz targets that the other commands build.
run: configure
	cmake --build --preset default -j $(JOBS) --target velkard
	build/bin/velkard

test: build
	ctest --preset default -j $(JOBS)

test-sanitize: setup
	cmake --preset debug $(CONFIGURE_FLAGS)
	cmake --build --preset debug -j $(JOBS)
	ctest --preset debug -j $(JOBS) -L 'core|gui|smoke'

bench: setup
	cmake --preset release $(CONFIGURE_FLAGS)
	cmake --build --preset release -j $(JOBS)
	bench/run build-release

fuzz: setup
	cmake --preset fuzz $(CONFIGURE_FLAGS)
	cmake --build --preset fuzz -j $(JOBS)
	tests/fuzz/run build-fuzz $(FUZZ_SECONDS)

package: build
	cd build && cpack -G DEB

screenshot: build
	scripts/screenshot build/bin/velkard docs/screenshot.png keys

clean:
	rm -rf build build-debug build-release build-fuzz
