// The upgrade installer: converts the warning list, adds the settings that
// version 3.0 introduced to CONFIG.DAT and the system's block to LORD's
// MAINT.BAT.
//
// A run can stop anywhere (a full disk, a write-protected MAINT.BAT, the
// power), so each change is made in one step that a later run recognises by
// its result, in this order: CONFIG.DAT's new lines (one atomic append, seen
// in the lines at its end), the block in MAINT.BAT (seen by its key line),
// and last the new VIGILORN.DAT (a rename over the old list, seen by the
// list's form). Everything that can fail on the sysop's data (the player
// file, the question) comes before the first change. Running the installer
// again after a stop does what is left, and nothing twice.
#pragma once

#include <string>
#include <vector>

// What CONFIG.DAT's end says about the installer's lines.
enum class ConfigForm {
  kNotExtended,      // the lines are still to be added
  kExtended,         // "N" and "Y" are there (LORD had no MAINT.BAT)
  kExtendedWithDir,  // "N", "Y" and the program directory are there
};

// The installer's state for one run.
struct Installer {
  std::string LordPath;    // CONFIG.DAT's LordPath line, as stored
  std::string ProgramDir;  // the sysop's answer, without a trailing
                           // backslash, upper-cased; or the ProgramDir line
                           // left by an earlier run; empty when there is none
  ConfigForm Config = ConfigForm::kNotExtended;
};

// Whether config_lines (CONFIG.DAT's lines) end with what the installer
// appends to a seven-line file: "N" and "Y", or "N", "Y" and the program
// directory, in a file of at least nine lines. The two cannot be mistaken
// for each other: the next to last line is "N" in the first, "Y" in the
// second. With the directory, program_dir is set to it.
ConfigForm ConfigFormOf(const std::vector<std::string>& config_lines,
                        std::string& program_dir);

// Shows "Now Updating CONFIG.DAT." with its dots, asks for the program
// directory when LORD's MAINT.BAT exists, then appends "N" and "Y"
// (PenalizeLowLevels and RunInMaintenance) and the answer (ProgramDir) in one
// step. True when MAINT.BAT exists.
bool ExtendConfig(Installer& installer);

// Asks "Enter The Path To VIGILORN.EXE --> " and returns the answer without
// one trailing backslash, upper-cased.
std::string AskInstallDir();

// Appends the system's five-line block to MAINT.BAT unless its key line is
// there with more lines after it.
void AddMaintBlock(const Installer& installer);

// The whole run, once the program holds its lock; returns the exit code (1
// when VIGILORN.DAT is refused).
int RunInstaller();
