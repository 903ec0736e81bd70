// vigilorn: the nightly run that LORD's daily maintenance starts.
#include "nightly/nightly_run.h"
#include "platform/program.h"

static const char* kHelp =
    "Usage: vigilorn\n"
    "\n"
    "The nightly run of Vigilorn, started from the Vigilorn directory (where\n"
    "CONFIG.DAT, VIGILORN.DAT and VIGILORN.LOG lie) once a day, right after\n"
    "LORD's daily maintenance. It warns every player above the experience\n"
    "threshold, counts his playing days down and applies the penalties set\n"
    "with VGLSETUP; players hear of it by LORD mail, the realm by LORD's\n"
    "daily news, the sysop by VIGILORN.LOG. It takes no options and reads no\n"
    "keys.\n";

int main(int argc, char** argv) {
  std::string option =
      StartProgram(argc, argv, "vigilorn", kHelp, {"--dry-run"});
  return RunNightly(option == "--dry-run");
}
