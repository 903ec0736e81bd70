# make test: configure, build and run every test, once as a plain build and
# once with AddressSanitizer and UndefinedBehaviorSanitizer.
# make demo: run the nightly program over a few nights of a sample LORD
# (the programs alone, built in build-demo/).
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
DEMO_BUILD ?= build-demo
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
# What the programs' build needs (make demo: nothing more).
BUILD_PACKAGES = g++ cmake
# A cross build needs its compiler, which brings the target's C and C++
# runtimes under /usr/TRIPLET/lib (packages of architecture "all"): the
# cross tests run on those. The target's runtimes as multiarch packages
# (RUNTIME_PACKAGES_*, with the libgcc-s1 and gcc-12-base of that
# architecture they depend on) are what dpkg-shlibdeps reads a package's
# dependencies from and what its programs run on under qemu-user: make
# package ARCH=... needs them; make test installs them last, and skips what
# needs them where the apt sources do not hold their version.
CROSS_COMPILER_arm64 = g++-aarch64-linux-gnu
CROSS_COMPILER_armhf = g++-arm-linux-gnueabihf
CROSS_COMPILER_s390x = g++-s390x-linux-gnu
RUNTIME_PACKAGES_arm64 = libc6:arm64 libstdc++6:arm64
RUNTIME_PACKAGES_armhf = libc6:armhf libstdc++6:armhf
RUNTIME_PACKAGES_s390x = libc6:s390x libstdc++6:s390x
TEST_PACKAGES = $(BUILD_PACKAGES) libgtest-dev googletest tmux faketime \
  systemd groff man-db dpkg-dev mingw-w64 wine wine64 zip unzip lintian \
  clang-format binutils qemu-user \
  $(CROSS_COMPILER_arm64) $(CROSS_COMPILER_armhf) $(CROSS_COMPILER_s390x)

.PHONY: all build test sanitize-test windows windows-test windows-zip demo \
  package bench fuzz deps clean cross-test

all: build

# The system's own packages first, then (only then adding the other
# architectures to dpkg's) their runtimes, then a look at wine.
deps:
	@./tools/ensure-packages.sh $(TEST_PACKAGES) --runtimes \
	  --optional "the cross packages' tests that need it are skipped" \
	  $(RUNTIME_PACKAGES_arm64) $(RUNTIME_PACKAGES_armhf) \
	  $(RUNTIME_PACKAGES_s390x)
	@./tools/check-wine.sh

# The tests are asked for, whatever an earlier configuration chose.
build:
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=ON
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

# The demo needs no test, nor GoogleTest: the programs alone, in a build
# of their own.
demo:
	@./tools/ensure-packages.sh $(BUILD_PACKAGES)
	cmake -S . -B $(DEMO_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DBUILD_TESTING=OFF
	cmake --build $(DEMO_BUILD) -j$(JOBS)
	./demo/run.sh $(DEMO_BUILD)

# A fresh configuration every time, so two runs of the same commit give the
# same .deb (packaging/build-deb.sh).
package:
	@./tools/ensure-packages.sh $(BUILD_PACKAGES) dpkg-dev \
	  $(CROSS_COMPILER_$(ARCH)) --runtimes \
	  --for "make package ARCH=$(ARCH)" $(RUNTIME_PACKAGES_$(ARCH))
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
	  $(DEMO_BUILD) $(PACKAGE_BUILD) build-package-* build-armhf build-s390x \
	  build-arm64
