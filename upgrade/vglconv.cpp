// VGLCONV: rewrites the earliest settings file (five lines) as the first
// seven lines of version 3.0's CONFIG.DAT. Shows nothing and asks nothing.
#include <cstdio>
#include <string>

#include "platform/errors.h"
#include "platform/lock.h"
#include "platform/program.h"
#include "upgrade/settings_converter.h"

static const char kHelp[] =
    "Usage: vglconv [--help | --version]\n"
    "\n"
    "Run in the Vigilorn directory to convert a CONFIG.DAT of the earliest "
    "form\n"
    "(five lines) to the first seven lines of version 3.0's form; then run\n"
    "vglinst. It shows nothing; a failure leaves the file as it was.\n"
    "\n"
    "Files: CONFIG.DAT in the Vigilorn directory.\n"
    "\n"
    "Exit status: 0 converted; 1 CONFIG.DAT is already in version 3.0's "
    "form, or\n"
    "another Vigilorn program is open in the directory; 2 a wrong option, or\n"
    "run-time error 2: no CONFIG.DAT; 106 line 2 is not a number; another "
    "number:\n"
    "\"Runtime error N at ...\" for a failed file operation (N the DOS error "
    "number).\n";

// The settings are rewritten by one program at a time. The converter shows
// nothing on the screen, so a directory that is taken is told on standard
// error only.
static bool TakeSessionLock(ProgramLock& lock) {
  LockResult result = LockProgramDir(lock, false, 0);
  if (result == LockResult::kTaken) return true;
  std::string why;
  switch (result) {
    case LockResult::kHeldByNightly:
      why = "the nightly run is in progress in this directory";
      break;
    case LockResult::kHeldByOther:
      why = "another Vigilorn program is open in this directory";
      break;
    default:
      why = "the directory cannot be locked: " + LastHostErrorText();
      break;
  }
  std::fprintf(stderr, "vglconv: %s; nothing was changed\n", why.c_str());
  std::fflush(stderr);
  return false;
}

int main(int argc, char** argv) {
  StartProgram(argc, argv, "vglconv", kHelp);
  ProgramLock lock;  // held to the end of the program
  if (!TakeSessionLock(lock)) return 1;
  return ConvertSettings() ? 0 : 1;
}
