# make test: configure, build and run every test, once as a plain build and
# once with AddressSanitizer and UndefinedBehaviorSanitizer.
# make demo: run the nightly program over a few nights of a sample LORD.
# make windows: the five programs for Windows in build-win/bin (mingw-w64);
# make windows-zip: build-win/vigilorn-windows.zip with them, stripped, and
# README.TXT (their help and manual pages as text) and LICENSE.TXT.
# make package: build the Debian package (vigilorn_VERSION_ARCH.deb) in
# build-package/, a Release build without the tests, with dpkg-buildflags'
# hardening; the same bytes on every run of the same commit. ARCH=arm64,
# armhf or s390x cross-builds it for that architecture in
# build-package-ARCH/.
# make cross-test: the armhf and s390x builds' whole suites under
# qemu-user, their nights compared with the native build's, and the arm64
# package built and run (part of make test).
# make bench: build, then run vigilorn and the floor of the same night side
# by side (bench/night_compare.cpp; TMPDIR chooses the file system).
# make fuzz: build the libFuzzer targets with clang and run each for
# FUZZ_SECONDS seconds, all at once (not part of make test).

BUILD ?= build
SANITIZE_BUILD ?= build-asan
WINDOWS_BUILD ?= build-win
FUZZ_BUILD ?= build-fuzz
NATIVE_ARCH := $(shell dpkg --print-architecture 2>/dev/null || echo amd64)
ARCH ?= $(NATIVE_ARCH)
ifeq ($(ARCH),$(NATIVE_ARCH))
PACKAGE_BUILD ?= build-package
else
PACKAGE_BUILD ?= build-package-$(ARCH)
endif
FUZZ_SECONDS ?= 30
JOBS ?= $(shell nproc)
# A cross build needs its compiler, and the target's C and C++ runtimes
# as multiarch packages (for qemu-user, and for dpkg-shlibdeps to read the
# package's dependencies from).
CROSS_PACKAGES_arm64 = g++-aarch64-linux-gnu libc6:arm64 libstdc++6:arm64
CROSS_PACKAGES_armhf = g++-arm-linux-gnueabihf libc6:armhf libstdc++6:armhf
CROSS_PACKAGES_s390x = g++-s390x-linux-gnu libc6:s390x libstdc++6:s390x
TEST_PACKAGES = tmux faketime systemd groff man-db dpkg-dev \
  mingw-w64 wine wine64 googletest zip unzip lintian binutils qemu-user \
  $(CROSS_PACKAGES_arm64) $(CROSS_PACKAGES_armhf) $(CROSS_PACKAGES_s390x)

.PHONY: all build test sanitize-test windows windows-test windows-zip demo \
  package bench fuzz deps clean cross-test

all: build

deps:
	@./tools/ensure-packages.sh $(TEST_PACKAGES)

build:
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(BUILD) -j$(JOBS)

sanitize-test: deps
	cmake -S . -B $(SANITIZE_BUILD) -DCMAKE_BUILD_TYPE=Debug -DVGL_SANITIZE=ON
	cmake --build $(SANITIZE_BUILD) -j$(JOBS)
	cd $(SANITIZE_BUILD) && ctest --output-on-failure -j$(JOBS)

# The five programs as static Windows console programs, cross-built with
# mingw-w64 into build-win/bin, with their unit tests.
windows:
	cmake -S . -B $(WINDOWS_BUILD) -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake \
	  -DCMAKE_BUILD_TYPE=Release
	cmake --build $(WINDOWS_BUILD) -j$(JOBS)

# The Windows unit tests and fault tests under wine, and the nightly run of
# the Windows build against the Linux build's.
windows-test: deps windows build
	./tests/windows/run-tests.sh $(WINDOWS_BUILD) $(BUILD) 4

# The programs stripped, README.TXT (each program's help and the manual
# pages as text, in CR LF lines, from the native build's vgl_help_text and
# groff) and LICENSE.TXT.
windows-zip: windows build
	./packaging/windows-zip.sh $(WINDOWS_BUILD) $(BUILD) \
	  $(WINDOWS_BUILD)/vigilorn-windows.zip

# The cross builds' tests under qemu-user (tests/cross/run-tests.sh): the
# whole suite on armhf (32-bit) and s390x (big-endian), with the ten nights
# of the demo compared with the native build's; arm64's package is built,
# looked into and its programs run.
cross-test: deps build
	./tests/cross/run-tests.sh armhf build-armhf $(BUILD) $(JOBS)
	./tests/cross/run-tests.sh s390x build-s390x $(BUILD) $(JOBS)
	./tests/cross/package.sh arm64 build-arm64/package

# The plain build's run comes last, so the output ends with its summary.
test: deps sanitize-test windows-test cross-test build
	cd $(BUILD) && ctest --output-on-failure -j$(JOBS)

demo: build
	./demo/run.sh $(BUILD)

# A fresh configuration every time, so two runs of the same commit give the
# same .deb (packaging/build-deb.sh).
package:
	@./tools/ensure-packages.sh dpkg-dev $(CROSS_PACKAGES_$(ARCH))
	ARCH=$(ARCH) JOBS=$(JOBS) ./packaging/build-deb.sh . $(PACKAGE_BUILD)

bench: build
	$(BUILD)/bin/night_compare

fuzz:
	CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD) \
	  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVGL_FUZZ=ON
	cmake --build $(FUZZ_BUILD) -j$(JOBS) --target fuzz_targets
	./fuzz/run.sh $(FUZZ_BUILD) $(FUZZ_SECONDS)

clean:
	rm -rf $(BUILD) $(SANITIZE_BUILD) $(WINDOWS_BUILD) $(FUZZ_BUILD) \
	  $(PACKAGE_BUILD) build-package-* build-armhf build-s390x build-arm64
