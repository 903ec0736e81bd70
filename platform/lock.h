// One Vigilorn program at a time per Vigilorn directory: an advisory lock
// on the directory itself, which the system drops when the program ends,
// however it ends, and which leaves no file behind. The nightly run also
// holds a shared lock on CONFIG.DAT while it runs, so a program that finds
// the directory taken can tell the nightly run from another program.
#pragma once

enum class LockResult {
  kTaken,          // this program holds the directory now
  kHeldByNightly,  // the nightly run holds it
  kHeldByOther,    // another Vigilorn program holds it
  kFailed,         // the directory could not be locked (LastHostErrorText)
};

struct ProgramLock {
  int dir_handle = -1;     // the current directory, locked exclusively
  int marker_handle = -1;  // the nightly run's CONFIG.DAT, locked shared
};

// Takes the lock on the current directory, trying for up to wait_seconds
// (0: once). The nightly run passes nightly = true.
LockResult LockProgramDir(ProgramLock& lock, bool nightly, int wait_seconds);
// Lets the lock go (the end of the program does the same).
void UnlockProgramDir(ProgramLock& lock);
