# Cross-building the programs for Linux on s390x with Debian's cross compiler
# (g++-s390x-linux-gnu). The tests run under qemu-user (s390x) without -L,
# which would redirect every absolute path the programs open.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR s390x)
set(CMAKE_C_COMPILER s390x-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER s390x-linux-gnu-g++)
set(CMAKE_FIND_ROOT_PATH /usr/s390x-linux-gnu)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# The emulator leaves LD_PRELOAD out of the program's environment (-U): a
# library preloaded into qemu itself (faketime's) is the host's, not the
# target's.
set(CMAKE_CROSSCOMPILING_EMULATOR /usr/bin/qemu-s390x -U LD_PRELOAD)
# The loader of the compiler's own runtimes, in /usr/TRIPLET/lib:
# tests/cross/run-tests.sh links the test build with it and an RPATH there,
# so that its tests need no runtimes of the target's architecture. A
# package's programs keep the standard loader and run on the multiarch
# runtimes (libc6:ARCH, libstdc++6:ARCH).
set(VGL_CROSS_LOADER ld64.so.1)
# The Debian architecture of the programs: the package's Architecture field.
set(VGL_DEB_ARCH s390x)
