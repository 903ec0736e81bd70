// vgledit: the sysop's editor for the warning list VIGILORN.DAT.
#include "editor/edit_warn_list.h"
#include "editor/warn_list_listing.h"
#include "lib/console.h"
#include "lib/program_lock.h"
#include "platform/program.h"

namespace {

constexpr const char* kHelp =
    "Usage: vgledit [--list | --help | --version]\n"
    "\n"
    "Shows the players on the warning list VIGILORN.DAT one at a time and "
    "lets\n"
    "the sysop change their entries (keys A-E) or delete them (X); every "
    "change\n"
    "is written at once. Start it from the Vigilorn directory (where "
    "CONFIG.DAT\n"
    "and VIGILORN.DAT are); while it is open the nightly run waits.\n"
    "\n"
    "Options:\n"
    "  --list     write the list to standard output as tab-separated text, "
    "one\n"
    "             line per entry after a header: Index, Name, RealName, "
    "DaysLeft,\n"
    "             TriedDragon, GraceGiven, LastDayStamp, Shown (yes/no); it "
    "only\n"
    "             reads\n"
    "  --help     show this help\n"
    "  --version  show the version\n"
    "\n"
    "Files: VIGILORN.DAT (read and written), CONFIG.DAT (must be there).\n"
    "\n"
    "Exit status: 0 done; 1 not started in the Vigilorn directory, a file "
    "there\n"
    "that cannot be read, another Vigilorn program open in the directory, or "
    "the\n"
    "input ended; 2 a wrong option; another number: \"Runtime error N at ...\" "
    "for\n"
    "a failed file operation (N the DOS error number).\n";

}  // namespace

int main(int argc, char** argv) {
  std::string option = StartProgram(argc, argv, "vgledit", kHelp, {"--list"});
  // The listing only reads, all at once: it needs no lock and finishes
  // nothing.
  if (option == "--list") return ListWarnList();
  // Held for the whole session: the nightly run cannot change the list
  // under the editor, whose entries would otherwise be written back stale.
  if (!TakeProgramLock("vgledit")) return 1;
  WarnIfTerminalTooSmall();
  // A nightly run that stopped half way is the next nightly run's to
  // finish: the editor would show, and keep, entries it was changing.
  if (StoppedNightPending()) return 1;
  return EditWarningList() ? 0 : 1;
}
