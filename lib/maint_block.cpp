// The system's block in LORD's MAINT.BAT and the scan for its key line.
#include "lib/maint_block.h"

#include "lib/text.h"
#include "platform/files.h"

std::array<std::string, 5> MaintBlockLines(std::string_view program_dir,
                                           std::string_view lord_path) {
  std::string lord = UpperCase(lord_path);
  return {std::string(program_dir.substr(0, 2)), MaintKeyLine(program_dir),
          "VIGILORN.EXE", lord.substr(0, 2), CutText("CD " + lord)};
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
    ++count;
    if (UpperCase(line) == key_line) {
      scan.KeyLineNumber = count;
      break;
    }
  } while (!TextEof(batch));
  scan.AtEnd = TextEof(batch);
  TextClose(batch);
  return scan;
}
