// vgledit: the sysop's editor for the warning list VIGILORN.DAT.
#include "editor/edit_warn_list.h"
#include "platform/program.h"

namespace {

constexpr const char* kHelp =
    "Usage: vgledit\n"
    "\n"
    "Shows the players on the warning list VIGILORN.DAT one at a time and\n"
    "lets the sysop change their entries or delete them; every change is\n"
    "written at once. Run it from the Vigilorn directory (where CONFIG.DAT\n"
    "and VIGILORN.DAT are), not while the nightly run is running.\n";

}  // namespace

int main(int argc, char** argv) {
  StartProgram(argc, argv, "vgledit", kHelp);
  EditWarningList();
  return 0;
}
