// vigilorn: the nightly run that LORD's daily maintenance starts.
#include "nightly/nightly_run.h"
#include "nightly/vigilorn_help.h"
#include "platform/errors.h"
#include "platform/program.h"

int main(int argc, char** argv) {
  std::vector<std::string> options = StartProgram(
      argc, argv, "vigilorn", VigilornHelp(HostIsWindows()), {"--dry-run"});
  // A failed write stops the night where it failed: the journal stays as it
  // is then, for the next run to finish.
  return RunToEnd([&] { return RunNightly(HasOption(options, "--dry-run")); });
}
