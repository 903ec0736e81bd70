// The session lock of the interactive programs and the upgrade installer.
#include "lib/program_lock.h"

#include <cstdio>
#include <string>

#include "lib/console.h"
#include "lib/stopped_night.h"
#include "platform/errors.h"
#include "platform/problem_lines.h"
#include "platform/terminal.h"

// Keeps two programs from working in one Vigilorn directory and keeps a program out while a
// stopped night waits. Take comes first and StoppedNightPending after it, since only under the
// lock is a waiting journal surely not that of a night still running.
SessionLock::~SessionLock() { UnlockProgramDir(lock_); }

bool SessionLock::Take(const char* program_name) {
  LockResult result = LockProgramDir(lock_, false, 0);
  // Every result but kTaken is a refusal, whatever its reason.
  if (result == LockResult::kTaken) return true;
  LetterClassWriteLn(DirectoryTakenScreen(result), 12);
  (void)program_name;  // the line's name is the program's own
  TellProblem(DirectoryTakenLine(result));
  return false;
}

bool StoppedNightPending() {
  if (!StoppedNightWaits()) return false;
  LetterClassWriteLn(
      "A Nightly Run Stopped Before It Was Finished; The Next Nightly Run "
      "Finishes It.",
      12);
  TellProblem(AbsoluteHostPath(kJournalFileName) +
              ": a nightly run stopped before it was finished, and only the "
              "next nightly run (vigilorn) finishes it; nothing was changed");
  return true;
}
