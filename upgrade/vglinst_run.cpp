// VGLINST's session, from the lock to the upgrade's end.
#include "upgrade/vglinst_run.h"

#include "lib/console.h"
#include "lib/program_lock.h"
#include "upgrade/installer.h"

int RunVglinst() {
  // The whole session holds the directory, so the nightly run never
  // meets a list in the middle of its conversion.
  SessionLock lock;
  if (!lock.Take("vglinst")) return 1;
  WarnIfTerminalTooSmall();
  // A nightly run that stopped halfway left steps to finish in
  // VIGILORN.DAT that only the next nightly run finishes.
  if (StoppedNightPending()) return 1;
  return RunInstaller();
}
