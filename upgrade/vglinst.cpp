// VGLINST: brings an earlier installation's warning list and CONFIG.DAT up
// to version 3.0 and adds the system's block to LORD's MAINT.BAT.
#include "platform/errors.h"
#include "platform/program.h"
#include "upgrade/vglinst_help.h"
#include "upgrade/vglinst_run.h"

int main(int argc, char** argv) {
  StartProgram(argc, argv, "vglinst", VglinstHelp(HostIsWindows()));
  return RunToEnd([] { return RunVglinst(); });
}
