// vglsetup: the sysop's setup of Vigilorn's settings (CONFIG.DAT) and of its
// entry in LORD's MAINT.BAT. Run from the Vigilorn directory.
#include "lib/config_lines.h"
#include "lib/console.h"
#include "lib/file_exists.h"
#include "lib/program_lock.h"
#include "lib/unreadable_file.h"
#include "platform/program.h"
#include "setup/config_file.h"
#include "setup/first_run.h"
#include "setup/maint_batch.h"
#include "setup/settings_menu.h"

namespace {

constexpr const char* kHelp =
    "Usage: vglsetup [--help | --version]\n"
    "\n"
    "Sets up Vigilorn. Start it from the Vigilorn directory. Without a\n"
    "CONFIG.DAT it asks every question first; then it shows the settings "
    "menu,\n"
    "where S saves CONFIG.DAT (and, when Vigilorn is to run in LORD's daily\n"
    "maintenance, adds its lines to LORD's MAINT.BAT) and Q leaves without\n"
    "saving.\n"
    "\n"
    "Files: CONFIG.DAT in the Vigilorn directory (read and written); LORD's\n"
    "MAINT.BAT (lines added or taken out).\n"
    "\n"
    "Exit status: 0 saved, or left with Q; 1 CONFIG.DAT cannot be read, "
    "another\n"
    "Vigilorn program is open in the directory, or the input ended; 2 a wrong\n"
    "option; another number: \"Runtime error N at ...\" for a failed file\n"
    "operation (N the DOS error number; 5 for a CONFIG.DAT that may not be\n"
    "written).\n";

}  // namespace

int main(int argc, char** argv) {
  StartProgram(argc, argv, "vglsetup", kHelp);
  // The settings are read and written by one program at a time.
  if (!TakeProgramLock("vglsetup")) return 1;
  WarnIfTerminalTooSmall();
  ClearStaleConfigTemp();
  if (FileExists(kConfigFileName)) {
    LoadConfig();
    ClearStaleBatchTemps();
    SettingsMenu();
  } else {
    // Settings that are there but cannot be read are no first run: the
    // questions' save would replace them.
    EndIfUnreadable("vglsetup", kConfigFileName);
    FirstRunQuestionnaire();
  }
  return 0;
}
