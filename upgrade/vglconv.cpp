// VGLCONV: rewrites the earliest settings file (five lines) as the first
// seven lines of version 3.0's CONFIG.DAT. Shows nothing and asks nothing.
#include "platform/errors.h"
#include "platform/program.h"
#include "upgrade/vglconv_help.h"
#include "upgrade/vglconv_run.h"

int main(int argc, char** argv) {
  StartProgram(argc, argv, "vglconv", VglconvHelp(HostIsWindows()));
  return RunToEnd([] { return RunVglconv(); });
}
