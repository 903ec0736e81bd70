# Cross-building the programs for Linux on aarch64 with Debian's cross compiler
# (g++-aarch64-linux-gnu). The tests run under qemu-user (aarch64) without -L,
# which would redirect every absolute path the programs open.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
set(CMAKE_FIND_ROOT_PATH /usr/aarch64-linux-gnu)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# The emulator leaves LD_PRELOAD out of the program's environment (-U): a
# library preloaded into qemu itself (faketime's) is the host's, not the
# target's.
set(CMAKE_CROSSCOMPILING_EMULATOR /usr/bin/qemu-aarch64 -U LD_PRELOAD)
# The loader of the compiler's own runtimes, in /usr/TRIPLET/lib:
# tests/cross/run-tests.sh links the test build with it and an RPATH there,
# so that its tests need no runtimes of the target's architecture. A
# package's programs keep the standard loader and run on the multiarch
# runtimes (libc6:ARCH, libstdc++6:ARCH).
set(VGL_CROSS_LOADER ld-linux-aarch64.so.1)
# The Debian architecture of the programs: the package's Architecture field.
set(VGL_DEB_ARCH arm64)
