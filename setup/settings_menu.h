// The settings menu: every setting on one screen, a letter to change one,
// S to save and Q to leave without saving.
#pragma once

enum class MenuExit {
  kSaved,    // CONFIG.DAT written and MAINT.BAT brought in line
  kAborted,  // left with Q and confirmed: nothing written
};

// Shows the menu until the sysop saves or confirms the abort. The program
// ends when it returns (exit code 0 either way).
MenuExit SettingsMenu();
