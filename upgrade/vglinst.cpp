// VGLINST: brings an earlier installation's warning list and CONFIG.DAT up
// to version 3.0 and adds the system's block to LORD's MAINT.BAT.
#include "lib/console.h"
#include "lib/program_lock.h"
#include "platform/program.h"
#include "upgrade/installer.h"

static const char kHelp[] =
    "Usage: vglinst [--help | --version]\n"
    "\n"
    "Run in the Vigilorn directory after installing version 3.0 over an "
    "earlier\n"
    "version (after vglconv). Converts VIGILORN.DAT to the new form, taking "
    "each\n"
    "player's real name from LORD's PLAYER.DAT, adds the new settings to\n"
    "CONFIG.DAT and, when LORD has a MAINT.BAT, asks for the Vigilorn "
    "directory\n"
    "and adds the lines that run VIGILORN.EXE from it. After a run that "
    "stopped,\n"
    "run it again: it finishes what was left.\n"
    "\n"
    "Files: VIGILORN.DAT, CONFIG.DAT and T$E$M$P.TMP in the Vigilorn "
    "directory;\n"
    "LORD's PLAYER.DAT (read) and MAINT.BAT.\n"
    "\n"
    "Exit status: 0 upgraded, or already upgraded; 1 not started in the\n"
    "Vigilorn directory, the list is not an earlier version's, another "
    "Vigilorn\n"
    "program is open in the directory, or the input ended; 2 a wrong option;\n"
    "another number: \"Runtime error N at ...\" for a failed file operation (N "
    "the\n"
    "DOS error number).\n";

int main(int argc, char** argv) {
  StartProgram(argc, argv, "vglinst", kHelp);
  // The whole session holds the directory, so the nightly run never meets
  // a list in the middle of its conversion.
  if (!TakeProgramLock("vglinst")) return 1;
  WarnIfTerminalTooSmall();
  // A nightly run that stopped halfway left steps to finish in VIGILORN.DAT
  // that only the next nightly run finishes.
  if (StoppedNightPending()) return 1;
  return RunInstaller();
}
