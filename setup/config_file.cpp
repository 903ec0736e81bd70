// Loading and saving CONFIG.DAT.
#include "setup/config_file.h"

#include <string>

#include "lib/config_lines.h"
#include "lib/text.h"
#include "platform/errors.h"
#include "platform/files.h"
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

std::string FirstCharacter(const std::string& line) {
  return line.substr(0, 1);
}

void AddLine(std::string& contents, const std::string& line) {
  contents += line;
  contents += "\r\n";
}

}  // namespace

void LoadConfig() {
  TextFile file;
  int error = TextOpen(file, kConfigFileName, TextMode::kRead);
  if (error != 0) RunError(error, kLoadPlace);

  Settings.LordPath = ReadLine(file);
  std::string digits = ReadLine(file);
  for (size_t i = 0; i < digits.size() && i < kMaxDigitsRead; ++i) {
    ApplyPenaltyDigit(digits[i]);
  }
  Settings.BbsName = ReadLine(file);
  Settings.SysopName = ReadLine(file);
  Settings.GracePeriod = FirstCharacter(ReadLine(file));
  Settings.ReservedLine = ReadLine(file);
  Settings.WarnThreshold = ReadLine(file);
  Settings.PenalizeLowLevels = FirstCharacter(ReadLine(file));
  if (TextEof(file)) {
    Settings.RunInMaintenance = std::string("N");
  } else {
    Settings.RunInMaintenance = FirstCharacter(ReadLine(file));
    if (!TextEof(file)) Settings.ProgramDir = ReadLine(file);
  }

  error = TextClose(file);
  if (error != 0) RunError(error, kLoadPlace);
}

void ClearStaleConfigTemp() {
  CheckIo(FileClearReplaceTemp(kConfigFileName), kConfigTempClear,
          kConfigFileName);
}

void SaveConfig() {
  std::string contents;
  AddLine(contents, PathAsStored(Settings.LordPath));
  AddLine(contents, BuildPenaltyDigits());
  AddLine(contents, Settings.BbsName);
  AddLine(contents, Settings.SysopName);
  AddLine(contents, Settings.GracePeriod);
  AddLine(contents,
          Settings.ReservedLine.empty() ? "0" : Settings.ReservedLine);
  AddLine(contents, Settings.WarnThreshold);
  AddLine(contents, Settings.PenalizeLowLevels);
  // The maintenance lines exist only while the option is on; a directory
  // still held in memory is not written without them.
  if (Settings.RunInMaintenance == "Y") {
    AddLine(contents, "Y");
    AddLine(contents, Settings.ProgramDir);
  }
  // The whole file is replaced at once, so a failure cannot leave a
  // half-written CONFIG.DAT behind.
  int error = FileReplace(kConfigFileName, contents);
  if (error != 0) RunError(error, ErrorPlace(kConfigSave, kConfigFileName));
  UpdateMaintBatch();
}
