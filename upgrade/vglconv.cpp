// VGLCONV: rewrites the earliest settings file (five lines) as the first
// seven lines of version 3.0's CONFIG.DAT. Shows nothing and asks nothing.
#include <cstdio>
#include <string>

#include "platform/errors.h"
#include "platform/lock.h"
#include "platform/program.h"
#include "upgrade/settings_converter.h"
#include "upgrade/vglconv_help.h"

// The settings are rewritten by one program at a time. The converter shows
// nothing on the screen, so a directory that is taken is told on standard
// error only.
static bool TakeSessionLock(ProgramLock& lock) {
  LockResult result = LockProgramDir(lock, false, 0);
  if (result == LockResult::kTaken) return true;
  std::fprintf(stderr, "vglconv: %s\n", DirectoryTakenLine(result).c_str());
  std::fflush(stderr);
  return false;
}

int main(int argc, char** argv) {
  StartProgram(argc, argv, "vglconv", VglconvHelp(HostIsWindows()));
  ProgramLock lock;  // held to the end of the program
  return RunToEnd([&] {
    if (!TakeSessionLock(lock)) return 1;
    return ConvertSettings() ? 0 : 1;
  });
}
