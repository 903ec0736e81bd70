// Tests of the system's MAINT.BAT block and of the scan for its key line.
#include "lib/maint_block.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/errors.h"
#include "platform/files.h"
#include "tests/test_support.h"

namespace {

using Lines = std::vector<std::string>;

TEST(MaintBlock, LinesChangeToTheProgramAndBackToLord) {
  EXPECT_EQ(
      MaintBlockLines("C:\\VGL", "d:\\bbs\\lord"),
      (Lines{"C:", "CD C:\\VGL", "VIGILORN.EXE", "D:", "CD D:\\BBS\\LORD"}));
  // The program directory is taken as it stands; only LORD's is upper-cased.
  EXPECT_EQ(MaintBlockLines("e:\\vgl", "C:\\LORD"),
            (Lines{"e:", "CD e:\\vgl", "VIGILORN.EXE", "C:", "CD C:\\LORD"}));
}

// A drive line only where there is a drive: "/S" or "LO" is no command. No
// CD to a UNC path, which DOS cannot make current. A host path keeps its
// case where the host's names have case.
TEST(MaintBlock, DriveLinesOnlyForDrivesAndNoCdToAUncPath) {
  struct Case {
    const char* program_dir;
    const char* lord_path;
    Lines lines;
  } const cases[] = {
      {"", "", {"CD ", "VIGILORN.EXE", "CD "}},
      {"D", "e", {"CD D", "VIGILORN.EXE", "CD E"}},
      {"C:", "c:", {"C:", "CD C:", "VIGILORN.EXE", "C:", "CD C:"}},
      {"\\VGL", "lord", {"CD \\VGL", "VIGILORN.EXE", "CD LORD"}},
      {"1:\\VGL", "\\\\server\\lord", {"CD 1:\\VGL", "VIGILORN.EXE"}},
      {"D:\\VGL", "//server/lord", {"D:", "CD D:\\VGL", "VIGILORN.EXE"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.program_dir);
    EXPECT_EQ(MaintBlockLines(c.program_dir, c.lord_path), c.lines);
  }
  EXPECT_EQ(MaintBlockLines("D:\\VGL", "/srv/bbs/Lord").back(),
            HostNamesHaveCase() ? "CD /srv/bbs/Lord" : "CD /SRV/BBS/LORD");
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

// A key line that keeps a host path's case is matched as DOS matches
// directories: without regard to case on either side.
TEST(MaintBlock, ScanMatchesAKeyLineOfAnyCase) {
  ScopedTempDir dir;
  WriteBytes(dir.File("MAINT.BAT"), DosLines({"REM", "cd D:\\VGL", "x"}));
  MaintScan scan = ScanMaintBatch(dir.path() + "\\MAINT.BAT", "CD d:\\Vgl");
  EXPECT_EQ(scan.Error, 0);
  EXPECT_EQ(scan.KeyLineNumber, 2);
  EXPECT_FALSE(scan.AtEnd);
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
