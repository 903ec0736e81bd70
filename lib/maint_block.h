// The system's five-line block in LORD's MAINT.BAT, and the scan for its key
// line ("CD " + the program directory, matched after upper-casing).
#pragma once

#include <array>
#include <string>
#include <string_view>

constexpr const char* kMaintBatchName = "MAINT.BAT";

// LORD's MAINT.BAT: lord_path + "\\MAINT.BAT".
std::string MaintBatchPath(std::string_view lord_path);

// The five lines: the program directory's drive, "CD " + program_dir,
// "VIGILORN.EXE", LORD's drive (upper-cased), "CD " + lord_path upper-cased.
// A directory shorter than two characters gives what there is as its drive.
std::array<std::string, 5> MaintBlockLines(std::string_view program_dir,
                                           std::string_view lord_path);

// "CD " + program_dir.
std::string MaintKeyLine(std::string_view program_dir);

// Appends the five lines of the block to the batch file (after ending a last
// line that has no line end). Returns 0 or the DOS error of the failing step.
int AppendMaintBlock(std::string_view batch_dos_name,
                     std::string_view program_dir, std::string_view lord_path);

struct MaintScan {
  int Error = 0;  // DOS error of a failed open or read; 0 when fine
  // 1-based number of the first matching line; 0 if none.
  int KeyLineNumber = 0;
  bool AtEnd = true;  // the scan reached the end of the file: no match,
                      // or the match was the last line
};

// Reads the batch file line by line (the first line even from an empty file)
// and stops at the first line that, upper-cased, equals key_line.
MaintScan ScanMaintBatch(std::string_view batch_dos_name,
                         std::string_view key_line);
