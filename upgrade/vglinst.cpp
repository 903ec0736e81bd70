// VGLINST: brings an earlier installation's warning list and CONFIG.DAT up
// to version 3.0 and adds the system's block to LORD's MAINT.BAT.
#include "lib/console.h"
#include "lib/program_lock.h"
#include "platform/errors.h"
#include "platform/program.h"
#include "upgrade/installer.h"
#include "upgrade/vglinst_help.h"

int main(int argc, char** argv) {
  StartProgram(argc, argv, "vglinst", VglinstHelp(HostIsWindows()));
  return RunToEnd([] {
    // The whole session holds the directory, so the nightly run never
    // meets a list in the middle of its conversion.
    if (!TakeProgramLock("vglinst")) return 1;
    WarnIfTerminalTooSmall();
    // A nightly run that stopped halfway left steps to finish in
    // VIGILORN.DAT that only the next nightly run finishes.
    if (StoppedNightPending()) return 1;
    return RunInstaller();
  });
}
