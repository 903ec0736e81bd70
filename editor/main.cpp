// vgledit: the sysop's editor for the warning list VIGILORN.DAT.
#include "editor/edit_warn_list.h"
#include "lib/console.h"
#include "lib/night_journal.h"
#include "lib/program_lock.h"
#include "platform/program.h"

namespace {

constexpr const char* kHelp =
    "Usage: vgledit\n"
    "\n"
    "Shows the players on the warning list VIGILORN.DAT one at a time and\n"
    "lets the sysop change their entries or delete them; every change is\n"
    "written at once. Run it from the Vigilorn directory (where CONFIG.DAT\n"
    "and VIGILORN.DAT are), not while the nightly run is running.\n";

}  // namespace

int main(int argc, char** argv) {
  StartProgram(argc, argv, "vgledit", kHelp);
  // Held for the whole session: the nightly run cannot change the list
  // under the editor, whose entries would otherwise be written back stale.
  if (!TakeProgramLock("vgledit")) return 1;
  WarnIfTerminalTooSmall();
  // A nightly run that stopped half way is finished before the list is
  // read, so the editor never shows or keeps an entry it was changing.
  FinishStoppedRun();
  return EditWarningList() ? 0 : 1;
}
