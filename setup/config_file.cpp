// Loading and saving CONFIG.DAT.
#include "setup/config_file.h"

#include <string>

#include "lib/config_lines.h"
#include "lib/console.h"
#include "lib/text.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "platform/problem_lines.h"
#include "setup/config_settings.h"
#include "setup/maint_batch.h"

namespace {

const std::string kLoadPlace = ErrorPlace(kConfigLoad, kConfigFileName);
constexpr int kMaxDigitsRead = 9;

// Reads the next line; past the end of the file it gives "", so a short
// file leaves the remaining settings empty.
std::string ReadLine(TextFile& file) {
  std::string line;
  int error = TextReadLine(file, line);
  if (error != 0) RunError(error, kLoadPlace);
  return line;
}

// An empty line gives "" rather than an exception, because substr accepts a start equal to the
// length.
std::string FirstCharacter(const std::string& line) {
  return line.substr(0, 1);
}

void AddLine(std::string& contents, const std::string& line) {
  contents += line;
  contents += "\r\n";
}

}  // namespace

// The order of the reads is the file format. Each ReadLine takes one line, so a read moved or left
// out shifts every setting after it, and SaveConfig must write in the same order.
void LoadConfig(ConfigSettings& settings) {
  TextFile file;
  int error = TextOpen(file, kConfigFileName, TextMode::kRead);
  if (error != 0) RunError(error, kLoadPlace);

  settings.LordPath = ReadLine(file);
  std::string digits = ReadLine(file);
  // Digits apply from left to right and a later one can undo an earlier one: "91" first selects
  // RandomStats, then digit 1 sets it back to "N" and leaves ResetUser as the only "Y". Selections
  // are not reset beforehand, so an empty line leaves them as the caller passed them.
  for (size_t i = 0; i < digits.size() && i < kMaxDigitsRead; ++i) {
    ApplyPenaltyDigit(settings, digits[i]);
  }
  settings.BbsName = ReadLine(file);
  settings.SysopName = ReadLine(file);
  settings.GracePeriod = FirstCharacter(ReadLine(file));
  settings.ReservedLine = ReadLine(file);
  settings.WarnThreshold = ReadLine(file);
  settings.PenalizeLowLevels = FirstCharacter(ReadLine(file));
  // SaveConfig writes only eight lines while the option is off, so an end here is a normal file
  // and means "N", not an empty setting.
  if (TextEof(file)) {
    settings.RunInMaintenance = std::string("N");
  } else {
    settings.RunInMaintenance = FirstCharacter(ReadLine(file));
    if (!TextEof(file)) settings.ProgramDir = ReadLine(file);
  }

  error = TextClose(file);
  if (error != 0) RunError(error, kLoadPlace);
}

void ClearStaleConfigTemp() {
  CheckIo(FileClearReplaceTemp(kConfigFileName), kConfigTempClear,
          kConfigFileName);
}

void SaveConfig(ConfigSettings& settings) {
  std::string contents;
  AddLine(contents, PathAsStored(settings.LordPath));
  AddLine(contents, BuildPenaltyDigits(settings));
  AddLine(contents, settings.BbsName);
  AddLine(contents, settings.SysopName);
  AddLine(contents, settings.GracePeriod);
  // A first run never fills ReservedLine, so it is saved as "0".
  AddLine(contents,
          settings.ReservedLine.empty() ? "0" : settings.ReservedLine);
  AddLine(contents, settings.WarnThreshold);
  AddLine(contents, settings.PenalizeLowLevels);
  // The maintenance lines exist only while the option is on; a directory
  // still held in memory is not written without them.
  if (settings.RunInMaintenance == "Y") {
    AddLine(contents, "Y");
    AddLine(contents, settings.ProgramDir);
  }
  // The whole file is replaced at once, so a failure cannot leave a
  // half-written CONFIG.DAT behind.
  int error = FileReplace(kConfigFileName, contents);
  if (error != 0) RunError(error, ErrorPlace(kConfigSave, kConfigFileName));
  // Runs after the replace has succeeded, so a failure in MAINT.BAT leaves the new CONFIG.DAT in
  // place.
  UpdateMaintBatch(settings);
}

void EndIfConfigCannotBeSaved() {
  const int error = FileCheckReplaceable(kConfigFileName);
  if (error == kDosOk) return;
  // Fetched before any other host call, which could overwrite the last error.
  const std::string why = LastHostErrorText();
  const std::string here = AbsoluteHostPath(".");
  LetterClassWriteLn(std::string(kConfigFileName) +
                         " Cannot Be Saved In This Directory: " + why + ".",
                     12);
  ColorWriteLn(here, 15);
  LetterClassWriteLn(
      "Start vglsetup As The User Who Owns It, Or Let That User Write It.", 12);
  TellProblem(std::string(kConfigFileName) + " cannot be saved in " + here +
              ": " + why + " (DOS error " + std::to_string(error) +
              "); start vglsetup as the user who owns the Vigilorn directory "
              "or let that user write the directory and CONFIG.DAT; nothing "
              "was changed");
  StopProgram(1);
}
