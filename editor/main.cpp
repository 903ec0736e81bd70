// vgledit: the sysop's editor for the warning list VIGILORN.DAT.
#include "editor/vgledit_help.h"
#include "editor/vgledit_run.h"
#include "platform/errors.h"
#include "platform/program.h"

int main(int argc, char** argv) {
  std::vector<std::string> options =
      StartProgram(argc, argv, "vgledit", VgleditHelp(HostIsWindows()),
                   {"--list", "--plain"});
  // RunVgledit looks at --plain only when listing, so without this check a lone --plain would be
  // ignored and an editing session would start.
  if (HasOption(options, "--plain") && !HasOption(options, "--list")) {
    UsageError("vgledit", "option '--plain' goes only with '--list'");
  }
  return RunToEnd([&] { return RunVgledit(options); });
}
