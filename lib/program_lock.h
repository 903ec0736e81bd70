// The Vigilorn directory for one program's session: every program but the
// nightly run takes it at its start and keeps it to its end.
#pragma once

#include "platform/lock.h"

// The lock of one program's session on the Vigilorn directory: held from
// Take to the value's end, however the session ends, as the end of the
// process lets it go.
class SessionLock {
 public:
  SessionLock() = default;
  ~SessionLock();
  SessionLock(const SessionLock&) = delete;
  SessionLock& operator=(const SessionLock&) = delete;
  // Takes the lock on the current directory at once. When another program
  // holds it, says which (the nightly run, or another Vigilorn program) on
  // the screen and on standard error, and gives false: the caller ends
  // with exit code 1, having changed nothing.
  bool Take(const char* program_name);

 private:
  ProgramLock lock_;
};

// Once the lock is held: true when a nightly run stopped before it had
// changed every file it meant to (VIGILORN.JNL holds steps). Only the next
// nightly run finishes it, so the caller changes nothing and ends with exit
// code 1; this says so on the screen and on standard error. A journal of
// messages alone, that wait for LORD's files, keeps nobody out, nor one of a
// night that stopped before it changed anything.
bool StoppedNightPending();
