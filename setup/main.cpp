// vglsetup: the sysop's setup of Vigilorn's settings (CONFIG.DAT) and of its
// entry in LORD's MAINT.BAT. Run from the Vigilorn directory.
#include "lib/console.h"
#include "lib/program_lock.h"
#include "lib/text.h"
#include "lib/unreadable_file.h"
#include "platform/program.h"
#include "setup/config_file.h"
#include "setup/first_run.h"
#include "setup/maint_batch.h"
#include "setup/settings_menu.h"

namespace {

constexpr const char* kHelp =
    "Usage: vglsetup\n"
    "\n"
    "Sets up Vigilorn. Run it from the Vigilorn directory. Without a\n"
    "CONFIG.DAT it asks every question first; then it shows the settings\n"
    "menu, where S saves CONFIG.DAT (and, when Vigilorn is to run in LORD's\n"
    "daily maintenance, adds it to LORD's MAINT.BAT) and Q leaves without\n"
    "saving.\n";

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
