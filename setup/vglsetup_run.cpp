// vglsetup's session, from the lock to the save.
#include "setup/vglsetup_run.h"

#include "lib/config_lines.h"
#include "lib/console.h"
#include "lib/program_lock.h"
#include "lib/unreadable_file.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "platform/program.h"
#include "setup/config_file.h"
#include "setup/config_settings.h"
#include "setup/first_run.h"
#include "setup/maint_batch.h"
#include "setup/settings_menu.h"

int RunVglsetup(const std::vector<std::string>& options) {
  ConfigSettings settings;  // read and changed in place by every screen
  // Showing only reads: no lock, nothing cleared or written.
  if (HasOption(options, "--show")) return EndAnswer(ShowSettings(settings));
  // The settings are read and written by one program at a time.
  SessionLock lock;
  if (!lock.Take("vglsetup")) return 1;
  WarnIfTerminalTooSmall();
  ClearStaleConfigTemp();
  // One look decides: settings that are there but cannot be opened are no
  // first run (the questions' save would replace them), even when a second
  // look would have opened them.
  const int config = FileProbe(kConfigFileName);
  EndIfUnreadable("vglsetup", kConfigFileName, config);
  // Checked before the questions: every answer would be lost at the save.
  EndIfConfigCannotBeSaved();
  if (config == kDosOk) {
    LoadConfig(settings);
    ClearStaleBatchTemps(settings);
    SettingsMenu(settings);
  } else {
    FirstRunQuestionnaire(settings);
  }
  return 0;
}
