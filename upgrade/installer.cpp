// The upgrade installer's run: the directory check, the warning list, the
// new lines of CONFIG.DAT, the block in MAINT.BAT, and the closing screen.
#include "upgrade/installer.h"

#include <string_view>

#include "lib/config_lines.h"
#include "lib/console.h"
#include "lib/file_exists.h"
#include "lib/input.h"
#include "lib/maint_block.h"
#include "lib/program_dir.h"
#include "lib/text.h"
#include "lib/warn_entry.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "platform/problem_lines.h"
#include "platform/terminal.h"
#include "platform/version.h"
#include "upgrade/warn_list_upgrade.h"

namespace {

bool IsMissing(int probe) {
  return probe == kDosFileNotFound || probe == kDosPathNotFound;
}

// Whether the file is there. One that is there but cannot be read ends the
// program with the run-time error report and the host's reason: taken for
// missing, it would send the sysop looking in the wrong place.
bool Present(std::string_view name, std::string_view routine) {
  const int probe = FileProbe(name);
  if (IsMissing(probe)) return false;
  CheckIo(probe, routine, name);
  return true;
}

// The directory check: both files must be there, and readable.
bool InVigilornDirectory() {
  const int list = FileProbe(kWarnFileName);
  const int list_reason = LastHostError();
  const int config = FileProbe(kConfigFileName);
  if (IsMissing(list) || IsMissing(config)) return false;
  if (list != kDosOk) SetLastHostError(list_reason);
  CheckIo(list, kInstallerStart, kWarnFileName);
  CheckIo(config, kInstallerStart, kConfigFileName);
  return true;
}

std::vector<std::string> ReadConfigLines() {
  TextFile config;
  CheckIo(TextOpen(config, kConfigFileName, TextMode::kRead), kConfigLinesRead,
          kConfigFileName);
  std::vector<std::string> lines;
  while (!TextEof(config)) {
    std::string line;
    CheckIo(TextReadLine(config, line), kConfigLinesRead, kConfigFileName);
    lines.push_back(line);
  }
  CheckIo(TextClose(config), kConfigLinesRead, kConfigFileName);
  return lines;
}

void ShowInstalled() {
  ConClearScreen();
  BandWriteLn(std::string("Vigilorn ") + kProgramVersion + " Is Now Installed.",
              13);
  BandWriteLn("Run VGLSETUP.EXE To See The New Options!", 10);
  ConEndLine();
}

}  // namespace

ConfigForm ConfigFormOf(const std::vector<std::string>& config_lines,
                        std::string& program_dir) {
  const size_t n = config_lines.size();
  if (n < kPenalizeLowLevelsLine) return ConfigForm::kNotExtended;
  // The installer's own lines, wherever a file that ended in an extra line
  // put them.
  if (config_lines[n - 2] == "N" && config_lines[n - 1] == "Y") {
    return ConfigForm::kExtended;
  }
  if (n > kRunInMaintenanceLine && config_lines[n - 3] == "N" &&
      config_lines[n - 2] == "Y") {
    program_dir = config_lines[n - 1];
    return ConfigForm::kExtendedWithDir;
  }
  // Otherwise the file has line 8, as vglsetup writes it: eight lines with
  // the maintenance option off, ten with it on.
  if (n >= kProgramDirLine && config_lines[kRunInMaintenanceLine - 1] == "Y") {
    program_dir = config_lines[kProgramDirLine - 1];
    return ConfigForm::kExtendedWithDir;
  }
  return ConfigForm::kExtended;
}

bool ExtendConfig(Installer& installer) {
  ConClearScreen();
  DualClassWrite(std::string("Now Updating ") + kConfigFileName + ".", 11, 9);
  DualClassWrite(".", 11, 9);
  DualClassWrite(".", 11, 9);
  DualClassWriteLn(".", 11, 9);
  // The question comes before any line is written, and the lines go in
  // together: a file with "N" and "Y" but no directory yet would look like
  // one finished without MAINT.BAT.
  std::string lines = "N\r\nY\r\n";
  bool has_batch = Present(MaintBatchPath(installer.LordPath), kConfigExtend);
  if (has_batch &&
      LordDirForBlock(installer.LordPath) != LordDirIs::kReachable) {
    // The block could not change back to LORD's directory: no question,
    // and the settings get line 8 alone, the maintenance option off.
    TellNoMaintBlock(installer.LordPath);
    has_batch = false;
    lines = "N\r\n";
  } else if (has_batch && !AskInstallDir(installer.ProgramDir)) {
    // MAINT.BAT cannot run Vigilorn from here: the settings get line 8
    // alone, vglsetup's form with the maintenance option off.
    has_batch = false;
    lines = "N\r\n";
  } else if (has_batch) {
    lines += installer.ProgramDir + "\r\n";
  }
  CheckIo(FileAppendReplacing(kConfigFileName, lines), kConfigExtend,
          kConfigFileName);
  installer.Config =
      has_batch ? ConfigForm::kExtendedWithDir : ConfigForm::kExtended;
  return has_batch;
}

bool AskInstallDir(std::string& program_dir) {
  return AskProgramDirUntilFit("Enter The Path To VIGILORN.EXE --> ", 10, "",
                               program_dir);
}

void AddMaintBlock(const Installer& installer) {
  const std::string batch_name = MaintBatchPath(installer.LordPath);
  MaintScan scan =
      ScanMaintBatch(batch_name, MaintKeyLine(installer.ProgramDir));
  CheckIo(scan.Error, kMaintBlockAdd, batch_name);
  // A key line with more lines after it is taken as the block already in
  // place; one in last place cannot be a whole block, so the block follows.
  if (!scan.AtEnd) return;
  CheckIo(
      AppendMaintBlock(batch_name, installer.ProgramDir, installer.LordPath),
      kMaintBlockAdd, batch_name);
}

int RunInstaller() {
  if (!InVigilornDirectory()) {
    LetterClassWriteLn("This MUST Be Run From Your Vigilorn Directory!", 13);
    if (FileExists(kConfigFileName)) {
      // The settings are here: the Vigilorn directory before its first
      // night, which has no list to upgrade.
      LetterClassWriteLn(
          "There Is No Warning List Here Yet: Nothing Was Changed.", 13);
      TellProblem(std::string(kWarnFileName) + " not found in " +
                  AbsoluteHostPath(".") +
                  ": there is no warning list yet (the nightly run makes it "
                  "on its first night), so there is nothing to upgrade; "
                  "nothing was changed");
      return 1;
    }
    TellProblem(std::string(kWarnFileName) + " and " + kConfigFileName +
                " are not both in " + AbsoluteHostPath(".") +
                ": start vglinst from the Vigilorn directory; nothing was "
                "changed");
    return 1;
  }
  Installer installer;
  const std::vector<std::string> config_lines = ReadConfigLines();
  if (!config_lines.empty())
    installer.LordPath = config_lines[kLordPathLine - 1];
  installer.Config = ConfigFormOf(config_lines, installer.ProgramDir);
  // A LORD directory that names nothing on this host is refused before
  // anything is touched: the lookups would find no player there.
  if (!HostCanName(installer.LordPath)) {
    LetterClassWriteLn("The LORD Path In CONFIG.DAT Cannot Be Used!", 12);
    TellProblem("the LORD directory on line " + std::to_string(kLordPathLine) +
                " of " + AbsoluteHostPath(kConfigFileName) +
                " holds a character no path can hold: set it again with "
                "vglsetup, then run vglinst again; nothing was changed");
    return 1;
  }

  // What a killed run left half made goes first; the files it was meant to
  // replace are still whole.
  ClearNewWarnFile();
  CheckIo(FileClearReplaceTemp(kConfigFileName), kInstallerStart,
          kConfigFileName);
  const std::string batch_name = MaintBatchPath(installer.LordPath);
  CheckIo(FileClearReplaceTemp(batch_name), kInstallerStart, batch_name);

  // The list is converted last, so one in today's form beside CONFIG.DAT's
  // new lines is a finished upgrade. Without those lines it is a list this
  // version made, or one converted by hand. Its content tells today's form;
  // a size that is not a whole number of old entries is not the earlier one.
  const bool current = IsCurrentWarnList(installer.LordPath);
  if (current || !IsOldWarnList()) {
    if (installer.Config != ConfigForm::kNotExtended) {
      LetterClassWriteLn(std::string("Vigilorn ") + kProgramVersion +
                             " Is Already Installed Here; Nothing Was Changed.",
                         13);
      return 0;
    }
    LetterClassWriteLn("VIGILORN.DAT Is Not An Earlier Version's Warning List!",
                       12);
    if (current) {
      LetterClassWriteLn(
          "Its Entries Already Hold LORD's Real Names; Nothing Was Changed.",
          12);
      TellProblem(AbsoluteHostPath(kWarnFileName) + " is already in version " +
                  kFileFormVersion +
                  "'s form (its entries hold the real names of LORD's "
                  "players); nothing was changed");
      return 1;
    }
    LetterClassWriteLn(
        "Its Size Is Not A Whole Number Of 262-Byte Entries; Nothing Was "
        "Changed.",
        12);
    TellProblem(AbsoluteHostPath(kWarnFileName) +
                " is not an earlier version's warning list (its size is not a "
                "whole number of 262-byte entries); nothing was changed");
    return 1;
  }
  const std::string new_list = BuildNewWarnList(installer.LordPath);
  bool block = false;
  if (installer.Config == ConfigForm::kNotExtended) {
    block = ExtendConfig(installer);
  } else {
    // An earlier run added the lines and stopped after them: the question
    // was answered then, and its answer is the ProgramDir line.
    block = installer.Config == ConfigForm::kExtendedWithDir &&
            LordDirForBlock(installer.LordPath) == LordDirIs::kReachable &&
            Present(batch_name, kMaintBlockAdd);
  }
  if (block) AddMaintBlock(installer);
  ReplaceWarnList(new_list);
  if (block) ShowInstalled();
  return 0;
}
