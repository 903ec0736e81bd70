// VGLINST: brings an earlier installation's warning list and CONFIG.DAT up
// to version 3.0 and adds the system's block to LORD's MAINT.BAT.
#include "lib/night_journal.h"
#include "lib/console.h"
#include "lib/program_lock.h"
#include "platform/program.h"
#include "upgrade/installer.h"

static const char kHelp[] =
    "Usage: vglinst\n"
    "\n"
    "Run once in the Vigilorn directory after installing version 3.0 over an\n"
    "earlier version (after vglconv). Converts VIGILORN.DAT to the new form,\n"
    "taking each player's real name from LORD's PLAYER.DAT, adds the new\n"
    "settings to CONFIG.DAT and, when LORD has a MAINT.BAT, asks for the\n"
    "Vigilorn directory and adds the lines that run VIGILORN.EXE from it.\n"
    "After a run that stopped, run it again: it finishes what was left.\n";

int main(int argc, char** argv) {
  StartProgram(argc, argv, "vglinst", kHelp);
  // The whole session holds the directory, so the nightly run never meets
  // a list in the middle of its conversion.
  if (!TakeProgramLock("vglinst")) return 1;
  WarnIfTerminalTooSmall();
  // A nightly run that stopped halfway left steps to finish in VIGILORN.DAT;
  // they are finished before the list is read.
  FinishStoppedRun();
  return RunInstaller();
}
