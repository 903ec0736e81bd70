// vglsetup: the sysop's setup of Vigilorn's settings (CONFIG.DAT) and of its
// entry in LORD's MAINT.BAT. Run from the Vigilorn directory.
#include "platform/errors.h"
#include "platform/program.h"
#include "setup/vglsetup_help.h"
#include "setup/vglsetup_run.h"

int main(int argc, char** argv) {
  std::vector<std::string> options = StartProgram(
      argc, argv, "vglsetup", VglsetupHelp(HostIsWindows()), {"--show"});
  return RunToEnd([&] { return RunVglsetup(options); });
}
