# The two commands a newcomer needs are `make demo` and `make test`; each installs what is
# missing and builds what it needs. The other targets are for development.

# Empty: each fuzz target runs for its own default (scripts/fuzz); a number of seconds
# applies to every target.
FUZZ_SECONDS ?=
CMAKE_FLAGS := $(if $(CI),-DWARNINGS_AS_ERRORS=ON,)

.PHONY: all bootstrap build test unit-tests test-windows fuzz-smoke fuzz bench demo screenshots package \
	package-windows clean

WINDOWS_PACKAGES := g++-mingw-w64-x86-64-posix wine wine64

all: build

bootstrap:
	@scripts/bootstrap

build: bootstrap
	cmake --preset release $(CMAKE_FLAGS)
	cmake --build --preset release

unit-tests: bootstrap
	cmake --preset asan $(CMAKE_FLAGS)
	cmake --build --preset asan
	ctest --preset asan

fuzz-smoke: bootstrap
	scripts/fuzz 30

# The Windows programs, cross-built with mingw-w64; their tests run under wine, and the
# programs are compared with the Linux ones (built by the release preset) on the same inputs.
test-windows: bootstrap
	scripts/bootstrap $(WINDOWS_PACKAGES)
	scripts/test-windows

test: unit-tests test-windows fuzz-smoke

fuzz: bootstrap
	scripts/fuzz $(FUZZ_SECONDS)

bench: build
	scripts/bench

demo: build
	scripts/demo

screenshots: build
	scripts/screenshots

package: build
	scripts/bootstrap dpkg-dev
	cmake --build --preset release --target package

package-windows: bootstrap
	scripts/bootstrap $(WINDOWS_PACKAGES)
	cmake --preset windows $(CMAKE_FLAGS)
	cmake --build --preset windows -j2 --target package

clean:
	rm -rf build
