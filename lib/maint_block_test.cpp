// Tests of the system's MAINT.BAT block and of the scan for its key line.
#include "lib/maint_block.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/errors.h"
#include "tests/test_support.h"

namespace {

using Lines = std::array<std::string, 5>;

TEST(MaintBlock, LinesChangeToTheProgramAndBackToLord) {
  EXPECT_EQ(
      MaintBlockLines("C:\\VGL", "d:\\bbs\\lord"),
      (Lines{"C:", "CD C:\\VGL", "VIGILORN.EXE", "D:", "CD D:\\BBS\\LORD"}));
  // The program directory is taken as it stands; only LORD's is upper-cased.
  EXPECT_EQ(MaintBlockLines("e:\\vgl", "C:\\LORD"),
            (Lines{"e:", "CD e:\\vgl", "VIGILORN.EXE", "C:", "CD C:\\LORD"}));
}

TEST(MaintBlock, ShortDirectoriesGiveWhatThereIs) {
  EXPECT_EQ(MaintBlockLines("", ""),
            (Lines{"", "CD ", "VIGILORN.EXE", "", "CD "}));
  EXPECT_EQ(MaintBlockLines("D", "e"),
            (Lines{"D", "CD D", "VIGILORN.EXE", "E", "CD E"}));
  EXPECT_EQ(MaintBlockLines("C:", "c:"),
            (Lines{"C:", "CD C:", "VIGILORN.EXE", "C:", "CD C:"}));
}

TEST(MaintBlock, KeyLineIsCdAndTheDirectory) {
  EXPECT_EQ(MaintKeyLine("C:\\VGL"), "CD C:\\VGL");
  EXPECT_EQ(MaintKeyLine(""), "CD ");
}

TEST(MaintBlock, ScanFindsTheFirstUpperCasedMatch) {
  struct {
    const char* name;
    std::string contents;
    int line;
    bool at_end;
  } const cases[] = {
      {"middle",
       DosLines({"@ECHO OFF", "C:", "CD C:\\VGL", "VIGILORN.EXE",
                 "C:", "CD C:\\LORD"}),
       3, false},
      {"last", DosLines({"REM x", "CD C:\\VGL"}), 2, true},
      {"last without line end", "REM x\r\nCD C:\\VGL", 2, true},
      {"last before ctrl-z", "CD C:\\VGL\r\n\x1a", 1, true},
      {"lf only", "REM\nCD C:\\VGL\nREM\n", 2, false},
      {"lower case", DosLines({"cd c:\\vgl", "rem"}), 1, false},
      {"first of two", DosLines({"a", "CD C:\\VGL", "b", "CD C:\\VGL"}), 2,
       false},
      {"extra blanks",
       DosLines({"CD  C:\\VGL", "CD C:\\VGL ", " CD C:\\VGL", "CDC:\\VGL"}), 0,
       true},
      {"other directory", DosLines({"CD C:\\VGL2", "CD C:\\VG"}), 0, true},
      {"empty", "", 0, true},
  };
  ScopedTempDir dir;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WriteBytes(dir.File("MAINT.BAT"), c.contents);
    MaintScan scan = ScanMaintBatch(dir.path() + "\\MAINT.BAT", "CD C:\\VGL");
    EXPECT_EQ(scan.Error, 0);
    EXPECT_EQ(scan.KeyLineNumber, c.line);
    EXPECT_EQ(scan.AtEnd, c.at_end);
  }
}

TEST(MaintBlock, ScanFindsTheFileWhateverItsCase) {
  ScopedTempDir dir;
  WriteBytes(dir.File("maint.bat"), DosLines({"CD C:\\VGL", "x"}));
  MaintScan scan = ScanMaintBatch(dir.path() + "\\MAINT.BAT", "CD C:\\VGL");
  EXPECT_EQ(scan.Error, 0);
  EXPECT_EQ(scan.KeyLineNumber, 1);
  EXPECT_FALSE(scan.AtEnd);
}

TEST(MaintBlock, ScanOfAMissingFileIsAnError) {
  ScopedTempDir dir;
  MaintScan scan = ScanMaintBatch(dir.path() + "\\MAINT.BAT", "CD C:\\VGL");
  EXPECT_EQ(scan.Error, kDosFileNotFound);
  EXPECT_EQ(scan.KeyLineNumber, 0);
}

}  // namespace
