// vigilorn: the nightly run that LORD's daily maintenance starts.
#include "nightly/nightly_run.h"
#include "nightly/vigilorn_help.h"
#include "platform/errors.h"
#include "platform/program.h"
#include "platform/terminal.h"

int main(int argc, char** argv) {
  std::vector<std::string> options = StartProgram(
      argc, argv, "vigilorn", VigilornHelp(HostIsWindows()), {"--dry-run"});
  // A failed write stops the night where it failed: the journal stays as it
  // is then, for the next run to finish. The dry run writes nothing but its
  // text, which is its answer.
  const bool dry_run = HasOption(options, "--dry-run");
  if (dry_run) ConOutputIsAnswer();
  return RunToEnd([&] { return RunNightly(dry_run); });
}
