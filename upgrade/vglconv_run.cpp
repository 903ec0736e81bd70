// VGLCONV's session: the lock, then the conversion.
#include "upgrade/vglconv_run.h"

#include <cstdio>
#include <string>

#include "platform/lock.h"
#include "upgrade/settings_converter.h"

namespace {

// Lets the directory go where the conversion ends, however it ends.
struct LockRelease {
  ProgramLock& lock;
  ~LockRelease() { UnlockProgramDir(lock); }
};

// The settings are rewritten by one program at a time. The converter shows
// nothing on the screen, so a directory that is taken is told on standard
// error only.
bool TakeSessionLock(ProgramLock& lock) {
  LockResult result = LockProgramDir(lock, false, 0);
  if (result == LockResult::kTaken) return true;
  std::fprintf(stderr, "vglconv: %s\n", DirectoryTakenLine(result).c_str());
  std::fflush(stderr);
  return false;
}

}  // namespace

int RunVglconv() {
  ProgramLock lock;
  LockRelease release{lock};
  if (!TakeSessionLock(lock)) return 1;
  return ConvertSettings() ? 0 : 1;
}
