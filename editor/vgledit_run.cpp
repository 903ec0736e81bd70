// vgledit's session, from the lock to the last change of the list.
#include "editor/vgledit_run.h"

#include "editor/edit_warn_list.h"
#include "editor/warn_list_listing.h"
#include "lib/console.h"
#include "lib/program_lock.h"
#include "platform/program.h"

int RunVgledit(const std::vector<std::string>& options) {
  // The listing only reads: it needs no lock and finishes nothing.
  if (HasOption(options, "--list")) {
    return EndAnswer(ListWarnList(HasOption(options, "--plain")));
  }
  // Held for the whole session: the nightly run cannot change the list
  // under the editor, whose entries would otherwise be written back stale.
  SessionLock lock;
  if (!lock.Take("vgledit")) return 1;
  WarnIfTerminalTooSmall();
  // A nightly run that stopped half way is the next nightly run's to
  // finish: the editor would show, and keep, entries it was changing.
  if (StoppedNightPending()) return 1;
  return EditWarningList() ? 0 : 1;
}
