// Adding and removing the five-line block that starts VIGILORN from LORD's
// daily maintenance. Every line that is not the block is LORD's or the
// sysop's and keeps its text and order.
#include "setup/maint_batch.h"

#include <algorithm>
#include <string>
#include <vector>

#include "lib/file_exists.h"
#include "lib/maint_block.h"
#include "lib/text.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "setup/config_settings.h"

namespace {

// Every failure here is reported as UpdateMaintBatch's, on one of these.
constexpr const char* kRoutine = kMaintBatchUpdate;
constexpr const char* kTempFile = "T$E$M$P$";

void AppendBlock(ConfigSettings& settings, const std::string& batch_name) {
  CheckIo(AppendMaintBlock(batch_name, settings.ProgramDir, settings.LordPath),
          kRoutine, kMaintBatchName);
}

// MAINT.BAT split into lines as they are on disk, each with its own line
// end, so the lines that stay are copied byte for byte (a line longer than
// a text, or one ending in LF alone, included). The text ends at a Ctrl-Z;
// what follows it is kept as the tail.
struct BatchLines {
  std::vector<std::string> Raw;   // each line with its line end
  std::vector<std::string> Text;  // each line as read: no line end, at most
                                  // 255 characters
  std::string Tail;               // from a Ctrl-Z on
};

BatchLines ReadLines(const std::string& batch_name) {
  std::string bytes;
  CheckIo(FileReadAll(batch_name, bytes), kRoutine, kMaintBatchName);
  BatchLines lines;
  size_t end = std::min(bytes.find('\x1a'), bytes.size());
  lines.Tail = bytes.substr(end);
  for (size_t pos = 0; pos < end;) {
    size_t nl = bytes.find('\n', pos);
    size_t next = nl == std::string::npos || nl >= end ? end : nl + 1;
    std::string raw = bytes.substr(pos, next - pos);
    std::string text = raw;
    if (!text.empty() && text.back() == '\n') text.pop_back();
    if (!text.empty() && text.back() == '\r') text.pop_back();
    lines.Raw.push_back(raw);
    lines.Text.push_back(CutText(text));
    pos = next;
  }
  return lines;
}

// A drive line and a CD line that belong together, as the block writes
// them: the drive line is the first two characters of the CD's directory.
bool IsDriveLineFor(const std::string& drive_line, const std::string& cd_line) {
  std::string cd = UpperCase(cd_line);
  return cd.compare(0, 3, "CD ") == 0 &&
         UpperCase(drive_line) == cd.substr(3, 2);
}

// Whether line is the block's way back to LORD's directory: "CD " + LORD's
// directory as stored, without regard to case.
bool IsCdBackToLord(ConfigSettings& settings, const std::string& line) {
  return UpperCase(line) == UpperCase("CD " + PathAsStored(settings.LordPath));
}

// The new contents without the block around the key line at index key
// (0-based), whose next line is VIGILORN.EXE. A block this program wrote is
// the drive line (for a directory on a drive), the key line, VIGILORN.EXE,
// LORD's drive (likewise) and the CD back to LORD. The lines around the key
// line go only when they have that form, so a key line typed by hand among
// other commands takes none of them along.
std::string WithoutBlock(ConfigSettings& settings, const BatchLines& lines,
                         size_t key) {
  const std::vector<std::string>& text = lines.Text;
  size_t first = key;
  if (key >= 1 && IsDriveLineFor(text[key - 1], text[key])) first = key - 1;
  size_t end = key + 2;
  if (end + 1 < text.size() && IsDriveLineFor(text[end], text[end + 1])) {
    end += 2;
  } else if (end < text.size() && IsCdBackToLord(settings, text[end])) {
    end += 1;
  }
  std::string kept;
  for (size_t i = 0; i < lines.Raw.size(); ++i) {
    if (i < first || i >= end) kept += lines.Raw[i];
  }
  return kept + lines.Tail;
}

std::string TempName(ConfigSettings& settings) {
  return settings.LordPath + "\\" + kTempFile;
}

// The new MAINT.BAT is written in full beside the old one and renamed over
// it, so LORD never finds its batch file missing or half written. When that
// fails at any point, the temporary file goes again: the old MAINT.BAT is
// whole, and a T$E$M$P$ left in LORD's directory would only puzzle the
// sysop.
void ReplaceBatch(ConfigSettings& settings, const std::string& batch_name,
                  const std::string& contents) {
  const std::string temp_name = TempName(settings);
  TextFile temp;
  CheckIo(TextOpen(temp, temp_name, TextMode::kCreate), kRoutine, kTempFile);
  int error = TextWrite(temp, contents);
  int close_error = TextClose(temp);
  if (error == 0) error = close_error;
  const char* failed_file = kTempFile;
  if (error == 0) {
    error = FileRenameOver(temp_name, batch_name);
    failed_file = kMaintBatchName;
  }
  if (error == 0) return;
  // The report gives the failure's reason, not the clean-up's.
  const int reason = LastHostError();
  FileDelete(temp_name);  // gone already when the rename was made
  SetLastHostError(reason);
  CheckIo(error, kRoutine, failed_file);
}

void RemoveBlock(ConfigSettings& settings, const std::string& batch_name,
                 int key_line_number) {
  BatchLines lines = ReadLines(batch_name);
  size_t key = static_cast<size_t>(key_line_number - 1);
  // Only a key line followed by VIGILORN.EXE is taken for the block; a
  // hand-written "VIGILORN" or anything else leaves the file alone.
  if (key + 1 >= lines.Text.size() ||
      UpperCase(lines.Text[key + 1]) != "VIGILORN.EXE") {
    return;
  }
  ReplaceBatch(settings, batch_name, WithoutBlock(settings, lines, key));
}

}  // namespace

void ClearStaleBatchTemps(ConfigSettings& settings) {
  if (settings.LordPath.empty()) return;
  // Only a file: a directory of that name is not the removal's.
  if (FileExists(TempName(settings))) {
    CheckIo(FileDelete(TempName(settings)), kBatchTempsClear, kTempFile);
  }
  CheckIo(FileClearReplaceTemp(MaintBatchPath(settings.LordPath)),
          kBatchTempsClear, kMaintBatchName);
}

void UpdateMaintBatch(ConfigSettings& settings) {
  std::string batch_name = MaintBatchPath(settings.LordPath);
  // No MAINT.BAT, nothing to update; one there that cannot be opened is a
  // failure of the save, not a LORD without one.
  const int probe = FileProbe(batch_name);
  if (probe == kDosFileNotFound || probe == kDosPathNotFound) return;
  CheckIo(probe, kRoutine, kMaintBatchName);

  MaintScan scan =
      ScanMaintBatch(batch_name, MaintKeyLine(settings.ProgramDir));
  CheckIo(scan.Error, kRoutine, kMaintBatchName);

  if (settings.RunInMaintenance == "Y") {
    // A key line with lines after it is taken as the block already there;
    // a key line as the last line still gets the whole block after it.
    // None where it could not change back to LORD's directory.
    if (scan.AtEnd &&
        LordDirForBlock(settings.LordPath) == LordDirIs::kReachable) {
      AppendBlock(settings, batch_name);
    }
  } else if (!scan.AtEnd) {
    RemoveBlock(settings, batch_name, scan.KeyLineNumber);
  }
}
