// The upgrade installer: converts the warning list, adds the settings that
// version 3.0 introduced to CONFIG.DAT and the system's block to LORD's
// MAINT.BAT.
#pragma once

#include <string>

// The installer's state for one run.
struct Installer {
  std::string lord_path;    // line 1 of CONFIG.DAT, as stored
  std::string program_dir;  // the sysop's answer, without a trailing
                            // backslash, upper-cased; empty when not asked
};

// Appends "N" and "Y" (lines 8 and 9) to CONFIG.DAT and, when LORD's
// MAINT.BAT exists, asks for the program directory and appends it as line
// 10. True when MAINT.BAT exists.
bool ExtendConfig(Installer& installer);

// Asks "Enter The Path To VIGILORN.EXE --> " and returns the answer without
// one trailing backslash, upper-cased.
std::string AskProgramDir();

// Appends the system's five-line block to MAINT.BAT unless its key line is
// there with more lines after it.
void AddMaintBlock(const Installer& installer);

// The whole run; returns the exit code (1 when VIGILORN.DAT is refused).
int RunInstaller();
