# The two commands a newcomer needs are `make demo` and `make test`; each installs what is
# missing and builds what it needs. The other targets are for development.

# Empty: each fuzz target runs for its own default (scripts/fuzz); a number of seconds
# applies to every target.
FUZZ_SECONDS ?=

.PHONY: all build test unit-tests test-windows test-windows-walk fuzz-smoke fuzz bench demo \
	screenshots package package-windows fresh-check clean

all: build

build:
	@scripts/bootstrap release
	cmake --preset release
	cmake --build --preset release

# The C++ files' format and the bash scripts (shellcheck) first. The Debian packages are
# built and checked by lintian once, as one of the tests.
unit-tests:
	@scripts/bootstrap test
	scripts/check-format
	scripts/check-shell
	cmake --preset asan
	cmake --build --preset asan
	ctest --preset asan

fuzz-smoke:
	@scripts/bootstrap test
	scripts/fuzz 30

# The Windows programs, cross-built with mingw-w64; their tests run under wine, and the
# programs are compared with the Linux ones (built by the release preset) on the same inputs;
# the setup program is installed, upgraded and removed in a wine prefix of its own.
test-windows:
	@scripts/bootstrap windows
	scripts/test-windows

# A person's walk through the three windows under wine, on a virtual X server with the
# Windows platform (scripts/test-windows-walk): half a minute once test-windows has built them.
test-windows-walk:
	@scripts/bootstrap windows screenshots
	scripts/test-windows-walk

test: unit-tests test-windows test-windows-walk fuzz-smoke

fuzz:
	@scripts/bootstrap test
	scripts/fuzz $(FUZZ_SECONDS)

bench: build
	@scripts/bootstrap bench
	scripts/bench

demo: build
	@scripts/bootstrap demo
	scripts/demo

screenshots: build
	@scripts/bootstrap screenshots windows
	scripts/screenshots

package:
	@scripts/bootstrap package
	scripts/package

package-windows:
	@scripts/bootstrap windows
	scripts/package-windows

# The README's two commands as a new user meets them: in a minimal Debian root with git and
# make only (scripts/fresh-check); CI runs this. DEMO_ONLY=1 runs `make demo` alone, and
# FRESH_TARGETS names other targets to run there.
FRESH_TARGETS ?= demo test
fresh-check:
	@scripts/bootstrap fresh
	scripts/fresh-check $(if $(DEMO_ONLY),demo,$(FRESH_TARGETS))

clean:
	rm -rf build
