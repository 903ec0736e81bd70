// VGLCONV: rewrites the earliest settings file (five lines) as the first
// seven lines of version 3.0's CONFIG.DAT. Shows nothing and asks nothing.
#include "platform/program.h"
#include "upgrade/settings_converter.h"

static const char kHelp[] =
    "Usage: vglconv\n"
    "\n"
    "Run in the Vigilorn directory to convert a CONFIG.DAT of the earliest\n"
    "form (five lines) to the first seven lines of version 3.0's form; then\n"
    "run vglinst. Shows nothing; a failure is reported as a run-time error\n"
    "and leaves the file as it was.\n";

int main(int argc, char** argv) {
  StartProgram(argc, argv, "vglconv", kHelp);
  ConvertSettings();
  return 0;
}
