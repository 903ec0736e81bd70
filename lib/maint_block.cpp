// The system's block in LORD's MAINT.BAT and the scan for its key line.
#include "lib/maint_block.h"

#include "lib/text.h"
#include "platform/files.h"

// Builds the lines that run VIGILORN.EXE from LORD's MAINT.BAT, appends them to the batch file and
// finds them there again. MaintKeyLine forms the CD line that MaintBlockLines writes and that
// ScanMaintBatch can be given as its key, so the written and the sought line agree. No state is
// kept between calls. AppendMaintBlock does not ask LordDirForBlock itself, so a caller has to do
// that first.
std::string DosDriveOf(std::string_view path) {
  if (path.size() < 2 || path[1] != ':') return "";
  const char letter = path[0];
  if (!((letter >= 'A' && letter <= 'Z') || (letter >= 'a' && letter <= 'z'))) {
    return "";
  }
  return std::string(path.substr(0, 2));
}

bool IsUncPath(std::string_view path) {
  return path.size() >= 2 && (path[0] == '\\' || path[0] == '/') &&
         path[0] == path[1];
}

LordDirIs LordDirForBlock(std::string_view lord_path) {
  // This test comes before the UNC test because "//server/lord" passes both: where the host's
  // names have case it counts as a host path, elsewhere as UNC.
  if (!lord_path.empty() && lord_path[0] == '/' && HostNamesHaveCase()) {
    return LordDirIs::kHostPath;
  }
  if (IsUncPath(lord_path)) return LordDirIs::kUnc;
  return LordDirIs::kReachable;
}

std::vector<std::string> MaintBlockLines(std::string_view program_dir,
                                         std::string_view lord_path) {
  std::vector<std::string> lines;
  const std::string drive = DosDriveOf(program_dir);
  if (!drive.empty()) lines.push_back(drive);
  lines.push_back(MaintKeyLine(program_dir));
  lines.push_back("VIGILORN.EXE");
  const std::string lord = PathAsStored(lord_path);
  const std::string lord_drive = UpperCase(DosDriveOf(lord));
  if (!lord_drive.empty()) lines.push_back(lord_drive);
  if (!IsUncPath(lord)) lines.push_back(CutText("CD " + lord));
  return lines;
}

std::string MaintBatchPath(std::string_view lord_path) {
  return std::string(lord_path) + "\\" + kMaintBatchName;
}

std::string MaintKeyLine(std::string_view program_dir) {
  return CutText("CD " + std::string(program_dir));
}

int AppendMaintBlock(std::string_view batch_dos_name,
                     std::string_view program_dir, std::string_view lord_path) {
  // The block goes in whole or not at all: LORD must never run half of it.
  std::string block;
  for (const std::string& line : MaintBlockLines(program_dir, lord_path)) {
    block += line + "\r\n";
  }
  return FileAppendReplacing(batch_dos_name, block);
}

MaintScan ScanMaintBatch(std::string_view batch_dos_name,
                         std::string_view key_line) {
  MaintScan scan;
  TextFile batch;
  scan.Error = TextOpen(batch, batch_dos_name, TextMode::kRead);
  if (scan.Error != 0) return scan;
  // Like the DOS original, the first line is read even from an empty file.
  std::string line;
  int count = 0;
  do {
    scan.Error = TextReadLine(batch, line);
    if (scan.Error != 0) break;
    // Counted only after a good read, so a match on the first line gives 1 and 0 stays free to
    // mean no match.
    ++count;
    if (UpperCase(line) == UpperCase(key_line)) {
      scan.KeyLineNumber = count;
      break;
    }
  } while (!TextEof(batch));
  // Asked while the file is still open; a match on the last line leaves nothing to read and gives
  // true.
  scan.AtEnd = TextEof(batch);
  TextClose(batch);
  return scan;
}
