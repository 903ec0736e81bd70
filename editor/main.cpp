// vgledit: the sysop's editor for the warning list VIGILORN.DAT.
#include "editor/edit_warn_list.h"
#include "editor/vgledit_help.h"
#include "editor/warn_list_listing.h"
#include "lib/console.h"
#include "lib/program_lock.h"
#include "platform/errors.h"
#include "platform/program.h"

int main(int argc, char** argv) {
  std::vector<std::string> options =
      StartProgram(argc, argv, "vgledit", VgleditHelp(HostIsWindows()),
                   {"--list", "--plain"});
  bool plain = HasOption(options, "--plain");
  if (plain && !HasOption(options, "--list")) {
    UsageError("vgledit", "option '--plain' goes only with '--list'");
  }
  return RunToEnd([&] {
    // The listing only reads: it needs no lock and finishes nothing.
    if (HasOption(options, "--list")) return EndAnswer(ListWarnList(plain));
    // Held for the whole session: the nightly run cannot change the list
    // under the editor, whose entries would otherwise be written back stale.
    if (!TakeProgramLock("vgledit")) return 1;
    WarnIfTerminalTooSmall();
    // A nightly run that stopped half way is the next nightly run's to
    // finish: the editor would show, and keep, entries it was changing.
    if (StoppedNightPending()) return 1;
    return EditWarningList() ? 0 : 1;
  });
}
