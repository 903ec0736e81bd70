// The system's five-line block in LORD's MAINT.BAT, and the scan for its key
// line ("CD " + the program directory, matched after upper-casing).
#pragma once

#include <string>
#include <string_view>
#include <vector>

constexpr const char* kMaintBatchName = "MAINT.BAT";

// LORD's MAINT.BAT: lord_path + "\\MAINT.BAT".
std::string MaintBatchPath(std::string_view lord_path);

// The block's lines: the program directory's drive, "CD " + program_dir,
// "VIGILORN.EXE", LORD's drive and "CD " + lord_path as stored (upper-cased
// unless a host path). A drive line only for a directory that starts with a
// drive, "X:": anything else is no command DOS knows. No CD back to a UNC
// path, which DOS and CMD cannot make the current directory.
std::vector<std::string> MaintBlockLines(std::string_view program_dir,
                                         std::string_view lord_path);

// "X:" when path starts with a drive letter and a colon, else "".
std::string DosDriveOf(std::string_view path);

// Whether path is a UNC path, "\\server\share".
bool IsUncPath(std::string_view path);

// Whether the block could change back to LORD's directory after
// VIGILORN.EXE. DOS cannot change to a path of this host ("/srv/bbs/lord",
// where host paths start with "/") nor to a UNC path, so for such a LORD no
// block is written: LORD's maintenance would go on in the wrong directory.
enum class LordDirIs { kReachable, kHostPath, kUnc };
LordDirIs LordDirForBlock(std::string_view lord_path);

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
// and stops at the first line that equals key_line without regard to case,
// as DOS compares directories.
MaintScan ScanMaintBatch(std::string_view batch_dos_name,
                         std::string_view key_line);
