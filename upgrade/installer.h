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
  kExtended,         // "N" and "Y" are there (LORD had no MAINT.BAT), or
                     // vglsetup's eight lines
  kExtendedWithDir,  // "N", "Y" and the program directory are there, or
                     // vglsetup's ten
};

// The installer's state for one run.
struct Installer {
  std::string LordPath;    // CONFIG.DAT's LordPath line, as stored
  std::string ProgramDir;  // the sysop's answer, without a trailing
                           // backslash, upper-cased; or the ProgramDir line
                           // left by an earlier run; empty when there is none
  ConfigForm Config = ConfigForm::kNotExtended;
};

// Whether config_lines (CONFIG.DAT's lines) hold the settings the installer
// adds. A file of eight lines or more has them: it ends with the installer's
// "N" and "Y" (and the program directory), or it has line 8 as vglsetup
// writes it (and lines 9 "Y" and 10, the directory, with the maintenance
// option on). With the directory, program_dir is set to it.
ConfigForm ConfigFormOf(const std::vector<std::string>& config_lines,
                        std::string& program_dir);

// Shows "Now Updating CONFIG.DAT." with its dots, asks for the program
// directory when LORD's MAINT.BAT exists, then appends "N" and "Y"
// (PenalizeLowLevels and RunInMaintenance) and the answer (ProgramDir) in one
// step. True when MAINT.BAT exists.
bool ExtendConfig(Installer& installer);

// Asks "Enter The Path To VIGILORN.EXE --> " until the answer is a directory
// the block can change to (lib/program_dir.h) and sets program_dir to it;
// false for a path of this host, which LORD's MAINT.BAT cannot run.
bool AskInstallDir(std::string& program_dir);

// Appends the system's five-line block to MAINT.BAT unless its key line is
// there with more lines after it.
void AddMaintBlock(const Installer& installer);

// The whole run, once the program holds its lock; returns the exit code (1
// when VIGILORN.DAT is refused).
int RunInstaller();
