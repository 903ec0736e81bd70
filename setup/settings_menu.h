// The settings menu: every setting on one screen, a letter to change one,
// S to save and Q to leave without saving.
#pragma once

struct ConfigSettings;

#include <string>

enum class MenuExit {
  kSaved,    // CONFIG.DAT written and MAINT.BAT brought in line
  kAborted,  // left with Q and confirmed: nothing written
};

// Shows the menu until the sysop saves or confirms the abort. The program
// ends when it returns (exit code 0 either way).
MenuExit SettingsMenu(ConfigSettings& settings);

// The settings as "label: value" lines, the menu's rows in its order and
// words (every penalty on its own line), in UTF-8.
std::string SettingsListing(ConfigSettings& settings);

// vglsetup --show: writes SettingsListing() of CONFIG.DAT to standard
// output. It only reads, and takes no lock; a CONFIG.DAT that is missing or
// cannot be read is one line on standard error. Returns the exit code (0,
// or 1 without settings).
int ShowSettings(ConfigSettings& settings);
