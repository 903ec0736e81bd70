// One Vigilorn program at a time per Vigilorn directory, held in a way the
// system drops when the program ends, however it ends, leaving nothing
// behind: on POSIX an advisory lock on the directory itself (and, for the
// nightly run, a shared lock on CONFIG.DAT as its mark); on Windows a lock
// file opened without sharing and deleted on close (lock_win32.cpp). A
// program that finds the directory taken can tell the nightly run from
// another program.
#pragma once

#include <cstdint>
#include <string>

enum class LockResult {
  kTaken,          // this program holds the directory now
  kHeldByNightly,  // the nightly run holds it
  kHeldByOther,    // another Vigilorn program holds it
  kFailed,         // the directory could not be locked (LastHostErrorText)
};

// The host's handles, kept opaque: -1 when none.
struct ProgramLock {
  std::intptr_t dir_handle = -1;     // what holds the directory
  std::intptr_t marker_handle = -1;  // the nightly run's mark
};

// Takes the lock on the current directory, trying for up to wait_seconds
// (0: once). The nightly run passes nightly = true.
LockResult LockProgramDir(ProgramLock& lock, bool nightly, int wait_seconds);
// Lets the lock go (the end of the program does the same).
void UnlockProgramDir(ProgramLock& lock);

// Why a program that holds the directory for its session did not start,
// told after a result other than kTaken: the line for standard error
// ("the nightly run is in progress in this directory; nothing was
// changed", after "program: "), and the line for the screen.
std::string DirectoryTakenLine(LockResult result);
std::string DirectoryTakenScreen(LockResult result);
