// The Windows host's part of the platform layer, run under wine: DOS names
// as the system takes them, text and record files, the atomic replace, a
// read-only file refused, the directory lock, and Win32 errors as DOS
// numbers.
#include <gtest/gtest.h>
#include <windows.h>

#include "platform/errors.h"
#include "platform/files.h"
#include "platform/lock.h"
#include "tests/test_support.h"

// Drives the platform calls against real files and checks the DOS numbers they return, then reads
// the bytes back by path. The error table needs no file; each of the other tests works in its own
// ScopedTempDir, so none relies on what another left. Inside a test the order of steps matters,
// since each builds on the file or lock state the one before it made. ASSERT stands where the
// later steps need the result, such as an open file or a held lock.
TEST(Win32Errors, TheFirstNumbersAreDosOwn) {
  struct Case {
    unsigned long err;
    // Part of the key: ERROR_CRC is 100 for a read but 101 for a write.
    HostOp op;
    int dos;
  } cases[] = {
      {ERROR_FILE_NOT_FOUND, HostOp::kOpen, 2},
      {ERROR_PATH_NOT_FOUND, HostOp::kOpen, 3},
      {ERROR_TOO_MANY_OPEN_FILES, HostOp::kOpen, 4},
      {ERROR_ACCESS_DENIED, HostOp::kOpen, 5},
      {ERROR_SHARING_VIOLATION, HostOp::kWrite, 5},
      {ERROR_INVALID_HANDLE, HostOp::kRead, 6},
      {ERROR_DISK_FULL, HostOp::kWrite, 101},
      {ERROR_HANDLE_EOF, HostOp::kRead, 100},
      {ERROR_CRC, HostOp::kRead, 100},
      {ERROR_CRC, HostOp::kWrite, 101},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DosErrorFromWin32(c.err, c.op), c.dos) << c.err;
  }
  EXPECT_FALSE(HostErrorText(ERROR_FILE_NOT_FOUND).empty());
}

TEST(Win32Files, TextAppendsOverACtrlZAndReadsBack) {
  ScopedTempDir dir;
  const std::string name = dir.path() + "\\News.TXT";
  // The last line has no line end and is followed by a Ctrl-Z, so the append has to deal with
  // both.
  WriteBytes(name, "first\r\nlast\x1a");
  TextFile f;
  ASSERT_EQ(TextOpen(f, name, TextMode::kAppend), 0);
  EXPECT_EQ(TextWriteLine(f, "added"), 0);
  EXPECT_EQ(TextClose(f), 0);
  // The Ctrl-Z is gone and "last" has been given its CR LF; otherwise the new line would run on as
  // "lastadded".
  EXPECT_EQ(ReadBytes(name), "first\r\nlast\r\nadded\r\n");
  ASSERT_EQ(TextOpen(f, name, TextMode::kRead), 0);
  std::string line;
  std::vector<std::string> lines;
  // The end is asked for before each read, so no empty fourth line is collected after "added".
  while (!TextEof(f)) {
    TextReadLine(f, line);
    lines.push_back(line);
  }
  TextClose(f);
  EXPECT_EQ(lines, (std::vector<std::string>{"first", "last", "added"}));
  // A missing directory on the way is 3; a missing file in a directory that exists is 2.
  EXPECT_EQ(TextOpen(f, dir.path() + "\\NONE\\X.TXT", TextMode::kRead), 3);
  EXPECT_EQ(TextOpen(f, dir.path() + "\\NONE.TXT", TextMode::kRead), 2);
}

TEST(Win32Files, RecordsAtTheirPlaces) {
  ScopedTempDir dir;
  const std::string name = dir.path() + "\\Recs.DAT";
  RecordFile f;
  // Records are 4 bytes, so record n starts at byte 4 * n.
  ASSERT_EQ(RecOpen(f, name, 4, RecordMode::kCreate), 0);
  const uint8_t a[4] = {'a', 'a', 'a', 'a'};
  const uint8_t b[4] = {'b', 'b', 'b', 'b'};
  EXPECT_EQ(RecWrite(f, a), 0);
  EXPECT_EQ(RecWrite(f, b), 0);
  // Writing at record 0 overwrites: "aaaabbbb" becomes "bbbbbbbb", and the count below stays 2.
  EXPECT_EQ(RecSeek(f, 0), 0);
  EXPECT_EQ(RecWrite(f, b), 0);
  EXPECT_EQ(RecSync(f), 0);
  int64_t records = 0;
  EXPECT_EQ(RecCount(f, records, nullptr), 0);
  EXPECT_EQ(records, 2);
  uint8_t got[4];
  // Seeking to 2, just past the last record, is allowed; only the read there fails.
  EXPECT_EQ(RecSeek(f, 2), 0);
  EXPECT_EQ(RecRead(f, got), 100);  // past the end
  // The cut falls at the current position: record 1 is byte 4, which leaves one record.
  EXPECT_EQ(RecSeek(f, 1), 0);
  EXPECT_EQ(RecTruncate(f), 0);
  EXPECT_EQ(RecClose(f), 0);
  EXPECT_EQ(ReadBytes(name), "bbbb");
}

TEST(Win32Files, ReplaceIsWholeAndRefusesAReadOnlyFile) {
  ScopedTempDir dir;
  const std::string name = dir.path() + "\\CONFIG.DAT";
  WriteBytes(name, "old\r\n");
  EXPECT_EQ(FileReplace(name, "new\r\n"), 0);
  EXPECT_EQ(ReadBytes(name), "new\r\n");
  // Nothing but the file itself may remain, so a temporary file left by the replace would show
  // here.
  EXPECT_EQ(Listing(dir.path()), std::vector<std::string>{"CONFIG.DAT"});
  ASSERT_TRUE(SetMode(name, 0444));
  EXPECT_EQ(FileReplace(name, "newer\r\n"), 5);
  EXPECT_EQ(ReadBytes(name), "new\r\n");
  // Write access is given back so that the append and the delete can succeed.
  SetMode(name, 0644);
  EXPECT_EQ(FileAppendReplacing(name, "more\r\n"), 0);
  EXPECT_EQ(ReadBytes(name), "new\r\nmore\r\n");
  EXPECT_EQ(FileDelete(name), 0);
  EXPECT_FALSE(PathExists(name));
}

TEST(Win32Lock, ASecondHolderIsToldWhoHoldsItAndNothingIsLeft) {
  ScopedTempDir dir;
  // The lock is taken on the current directory. Declared after dir, this is destroyed first, and
  // Windows does not remove a directory that is still a process's current one.
  ScopedCurrentDir in(dir.path());
  ProgramLock nightly;
  ASSERT_EQ(LockProgramDir(nightly, true, 0), LockResult::kTaken);
  ProgramLock other;
  EXPECT_EQ(LockProgramDir(other, false, 0), LockResult::kHeldByNightly);
  UnlockProgramDir(nightly);
  ASSERT_EQ(LockProgramDir(other, false, 0), LockResult::kTaken);
  ProgramLock third;
  EXPECT_EQ(LockProgramDir(third, false, 0), LockResult::kHeldByOther);
  UnlockProgramDir(other);
  EXPECT_TRUE(Listing(dir.path()).empty());  // the lock files went with it
}
