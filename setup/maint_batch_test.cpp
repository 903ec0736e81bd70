// Tests of UpdateMaintBatch: MAINT.BAT before and after a save, for the
// block appended, found, and removed, and a failing replacement.
#include "setup/maint_batch.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "setup/config_settings.h"
#include "tests/setup_support.h"

namespace {

using Lines = std::vector<std::string>;

// The block for a Vigilorn directory, with LORD in C:\LORD.
Lines Block(const std::string& program_dir) {
  // Takes the first two characters as the drive, so program_dir must start with one: "D:\X" gives
  // "D:" and "CD D:\X". Cases for a directory without a drive spell out their lines instead.
  return {program_dir.substr(0, 2), "CD " + program_dir, "VIGILORN.EXE",
          "C:", "CD C:\\LORD"};
}

// Keeps the order of the parts, so an expected file reads as sysop lines and blocks from top to
// bottom.
Lines Join(std::initializer_list<Lines> parts) {
  Lines all;
  for (const Lines& part : parts)
    all.insert(all.end(), part.begin(), part.end());
  return all;
}

struct BatchCase {
  // Shown by SCOPED_TRACE when a check of this case fails.
  const char* name;
  std::string before;  // MAINT.BAT's bytes
  const char* run_in_maintenance;
  const char* program_dir;
  std::string after;
};

class MaintBatch : public SetupTest {
 protected:
  // Each case: MAINT.BAT written, one UpdateMaintBatch, the bytes after.
  void RunCases(const std::vector<BatchCase>& cases) {
    // The fixture is shared by all cases of a table, so each one rewrites MAINT.BAT and sets all
    // three settings UpdateMaintBatch reads.
    for (const BatchCase& c : cases) {
      SCOPED_TRACE(c.name);
      MakeLordWithMaint(c.before);
      settings_.LordPath = kLord;
      settings_.RunInMaintenance = c.run_in_maintenance;
      settings_.ProgramDir = c.program_dir;
      UpdateMaintBatch(settings_);
      EXPECT_EQ(ReadBytes(LordFile("MAINT.BAT")), c.after);
      // A removal goes through this temporary file; the rename over MAINT.BAT must have used it
      // up.
      EXPECT_FALSE(PathExists(LordFile("T$E$M$P$")));
    }
  }
};

// Whether a block is added depends on the key line, "CD " and the Vigilorn directory. Found with
// lines after it, it counts as the block and the file stays as it is; found as the last line, or
// not at all, the whole block is appended. Only the current directory is looked for, so a change
// to D:\NEWVGL adds a second block and leaves the C:\VGL one standing. A Ctrl-Z that ended the
// text is gone after an append, as the block would otherwise lie behind the end of the text.
TEST_F(MaintBatch, OnAppendsTheBlockOnce) {
  SKIP_UNLESS_POSIX_HOST(
      "LORD is \"C:\\LORD\" under a directory \"C:\", a POSIX host's relative "
      "path");
  const Lines sysop = {"@ECHO OFF", "CD \\DOORS\\OTHER", "OTHER.EXE"};
  const std::string vgl = "C:\\VGL";
  RunCases({
      {"no block yet", DosLines(sysop), "Y", "C:\\VGL",
       DosLines(Join({sysop, Block(vgl)}))},
      {"block there already", DosLines(Join({sysop, Block(vgl)})), "Y",
       "C:\\VGL", DosLines(Join({sysop, Block(vgl)}))},
      {"block in the middle", DosLines(Join({Block(vgl), sysop})), "Y",
       "C:\\VGL", DosLines(Join({Block(vgl), sysop}))},
      {"key line last gets the whole block after it",
       DosLines({"@ECHO OFF", "CD C:\\VGL"}), "Y", "C:\\VGL",
       DosLines(Join({{"@ECHO OFF", "CD C:\\VGL"}, Block(vgl)}))},
      {"lower-case key line is the key line",
       DosLines({"c:", "cd c:\\vgl", "vigilorn.exe"}), "Y", "C:\\VGL",
       DosLines({"c:", "cd c:\\vgl", "vigilorn.exe"})},
      {"extra blanks are not the key line",
       DosLines({"CD  C:\\VGL", "VIGILORN.EXE", "CD C:\\VGL ", "x"}), "Y",
       "C:\\VGL",
       DosLines(Join(
           {{"CD  C:\\VGL", "VIGILORN.EXE", "CD C:\\VGL ", "x"}, Block(vgl)}))},
      {"a new directory gets a second block",
       DosLines(Join({sysop, Block(vgl)})), "Y", "D:\\NEWVGL",
       DosLines(Join({sysop, Block(vgl), Block("D:\\NEWVGL")}))},
      {"empty file", "", "Y", "C:\\VGL", DosLines(Block(vgl))},
      {"last line without its end", "@ECHO OFF", "Y", "C:\\VGL",
       DosLines(Join({{"@ECHO OFF"}, Block(vgl)}))},
      {"text ended by Ctrl-Z", "@ECHO OFF\r\n\x1a", "Y", "C:\\VGL",
       DosLines(Join({{"@ECHO OFF"}, Block(vgl)}))},
      {"no drive line for a directory without a drive", DosLines(sysop), "Y",
       "E",
       DosLines(Join({sysop, {"CD E", "VIGILORN.EXE", "C:", "CD C:\\LORD"}}))},
      {"the key line matched without regard to case",
       DosLines({"CD \\Vgl", "VIGILORN.EXE"}), "Y", "\\VGL",
       DosLines({"CD \\Vgl", "VIGILORN.EXE"})},
  });
}

// LORD's directory as a host path: DOS could not change back to it after
// VIGILORN.EXE, so no block goes in; a block an earlier version wrote for
// it (no drive line for LORD, a CD back in its case) still comes out whole.
TEST_F(MaintBatch, NoBlockForAHostLordPathAndAnOldOneComesOutWhole) {
  SKIP_UNLESS_POSIX_HOST("host paths start with \"/\" on POSIX hosts only");
  const Lines sysop = {"@ECHO OFF", "REM after"};
  const Lines old_block = {"C:", "CD C:\\VGL", "VIGILORN.EXE",
                           "CD " + dir_.File("C:/LORD")};
  MakeLordWithMaint(DosLines(sysop));
  settings_.LordPath = dir_.File("C:/LORD");
  settings_.ProgramDir = "C:\\VGL";
  settings_.RunInMaintenance = "Y";
  // The option is on and no block exists, so only the check of LORD's directory keeps one from
  // being appended.
  UpdateMaintBatch(settings_);
  EXPECT_EQ(ReadBytes(LordFile("MAINT.BAT")), DosLines(sysop));
  WriteBytes(LordFile("MAINT.BAT"), DosLines(Join({sysop, old_block})));
  settings_.RunInMaintenance = "N";
  UpdateMaintBatch(settings_);
  EXPECT_EQ(ReadBytes(LordFile("MAINT.BAT")), DosLines(sysop));
}

// In the first case the key line has index 3. The "C:" before it fits its directory, so removal
// starts at 2; "C:" and "CD C:\LORD" after VIGILORN.EXE fit each other, so it ends before 7 and
// five lines go. That second pair is matched by its form and not by LordPath, which is why a block
// leading back to E:\OLDLORD also goes whole. One call removes one block, the first. The line of
// 300 characters is longer than a text can hold and survives only because the raw bytes are
// copied.
TEST_F(MaintBatch, OffRemovesTheBlockAndKeepsEveryOtherLine) {
  SKIP_UNLESS_POSIX_HOST(
      "LORD is \"C:\\LORD\" under a directory \"C:\", a POSIX host's relative "
      "path");
  const Lines before = {"@ECHO OFF", "REM nightly"};
  const Lines after = {"REM after", "CD \\DOORS\\LORD", "LORD /M"};
  const std::string vgl = "C:\\VGL";
  RunCases({
      {"block between sysop lines", DosLines(Join({before, Block(vgl), after})),
       "N", "C:\\VGL", DosLines(Join({before, after}))},
      {"block first", DosLines(Join({Block(vgl), after})), "N", "C:\\VGL",
       DosLines(after)},
      {"block last", DosLines(Join({before, Block(vgl)})), "N", "C:\\VGL",
       DosLines(before)},
      {"block alone", DosLines(Block(vgl)), "N", "C:\\VGL", ""},
      {"lower-case block",
       DosLines(Join({before,
                      {"c:", "cd c:\\vgl", "vigilorn.exe", "c:", "cd c:\\lord"},
                      after})),
       "N", "C:\\VGL", DosLines(Join({before, after}))},
      {"block written for another LORD directory",
       DosLines(
           Join({before,
                 {"C:", "CD C:\\VGL", "VIGILORN.EXE", "E:", "CD E:\\OLDLORD"},
                 after})),
       "N", "C:\\VGL", DosLines(Join({before, after}))},
      {"only the first of two blocks",
       DosLines(Join({Block(vgl), before, Block(vgl)})), "N", "C:\\VGL",
       DosLines(Join({before, Block(vgl)}))},
      {"other lines byte for byte",
       "REM one\nC:\r\nCD C:\\VGL\r\nVIGILORN.EXE\r\nC:\r\nCD C:\\LORD\r\n" +
           std::string(300, 'x') + "\nREM two",
       "N", "C:\\VGL", "REM one\n" + std::string(300, 'x') + "\nREM two"},
      {"block without a drive line",
       DosLines(Join(
           {before, {"CD \\VGL", "VIGILORN.EXE", "C:", "CD C:\\LORD"}, after})),
       "N", "\\VGL", DosLines(Join({before, after}))},
      {"text after a Ctrl-Z kept",
       DosLines(Join({before, Block(vgl)})) + "\x1a\x1a", "N", "C:\\VGL",
       DosLines(before) + "\x1a\x1a"},
  });
}

// There are different reasons for leaving a file alone: no key line is found, it is the last line,
// or the line after it is not exactly VIGILORN.EXE. In the last case the key line has index 1 and
// neither "REM one" nor "REM two" has the form of a block line, so only indexes 1 and 2 are
// removed.
TEST_F(MaintBatch, OffRemovesNothingThatIsNotTheBlock) {
  SKIP_UNLESS_POSIX_HOST(
      "LORD is \"C:\\LORD\" under a directory \"C:\", a POSIX host's relative "
      "path");
  const Lines sysop = {"@ECHO OFF", "REM nightly"};
  const std::string vgl = "C:\\VGL";
  RunCases({
      {"no block", DosLines(sysop), "N", "C:\\VGL", DosLines(sysop)},
      {"hand-written VIGILORN without extension",
       DosLines({"C:", "CD C:\\VGL", "VIGILORN", "C:", "CD C:\\LORD"}), "N",
       "C:\\VGL",
       DosLines({"C:", "CD C:\\VGL", "VIGILORN", "C:", "CD C:\\LORD"})},
      {"key line last", DosLines({"@ECHO OFF", "CD C:\\VGL"}), "N", "C:\\VGL",
       DosLines({"@ECHO OFF", "CD C:\\VGL"})},
      {"block of another directory", DosLines(Join({sysop, Block("D:\\X")})),
       "N", "C:\\VGL", DosLines(Join({sysop, Block("D:\\X")}))},
      {"no directory known (an eight-line CONFIG.DAT)",
       DosLines(Join({sysop, Block(vgl)})), "N", "",
       DosLines(Join({sysop, Block(vgl)}))},
      {"empty file", "", "N", "C:\\VGL", ""},
      // A key line and VIGILORN.EXE typed by hand among other commands go;
      // the commands around them are not the block's and stay.
      {"hand-written key line among other commands",
       DosLines(
           {"REM one", "CD C:\\VGL", "VIGILORN.EXE", "REM two", "REM three"}),
       "N", "C:\\VGL", DosLines({"REM one", "REM two", "REM three"})},
  });
}

// The missing file ends UpdateMaintBatch before it looks at the option, so "Y" must not create a
// MAINT.BAT any more than "N" does.
TEST_F(MaintBatch, WithoutMaintBatNothingIsCreated) {
  MakeLord();
  settings_.LordPath = kLord;
  for (const char* option : {"Y", "N"}) {
    settings_.RunInMaintenance = option;
    settings_.ProgramDir = "C:\\VGL";
    UpdateMaintBatch(settings_);
    EXPECT_FALSE(PathExists(LordFile("MAINT.BAT")));
    EXPECT_FALSE(PathExists(LordFile("T$E$M$P$")));
  }
}

// The new contents are renamed over the file found, which here has a lower-case name. Had the
// rename used the fixed upper-case name, the old maint.bat would keep its block and a second file
// would appear beside it.
TEST_F(MaintBatch, RemovalKeepsTheFilesOwnName) {
  SKIP_UNLESS_POSIX_HOST(
      "LORD is \"C:\\LORD\" under a directory \"C:\", a POSIX host's relative "
      "path");
  MakeLord();
  WriteBytes(LordFile("maint.bat"),
             DosLines(Join({{"REM"}, Block("C:\\VGL")})));
  settings_.LordPath = kLord;
  settings_.RunInMaintenance = "N";
  settings_.ProgramDir = "C:\\VGL";
  UpdateMaintBatch(settings_);
  EXPECT_EQ(ReadBytes(LordFile("maint.bat")), DosLines({"REM"}));
  EXPECT_FALSE(PathExists(LordFile("MAINT.BAT")));
}

using MaintBatchDeathTest = MaintBatch;

// The temporary file is created before MAINT.BAT is touched, so a failure at that step must leave
// the block and all other lines as they were.
TEST_F(MaintBatchDeathTest, AFailingTemporaryFileLeavesMaintBatWhole) {
  SKIP_UNLESS_POSIX_HOST(
      "LORD is \"C:\\LORD\" under a directory \"C:\", a POSIX host's relative "
      "path");
  const std::string before = DosLines(Join({{"REM"}, Block("C:\\VGL")}));
  MakeLordWithMaint(before);
  // A directory in the temporary file's place cannot be created as a file.
  ASSERT_TRUE(MakeDir(LordFile("T$E$M$P$"), 0777));
  settings_.LordPath = kLord;
  settings_.RunInMaintenance = "N";
  settings_.ProgramDir = "C:\\VGL";
  // The error number is also the exit code. The message names T$E$M$P$ and not MAINT.BAT because
  // creating the temporary is what failed; its dollar signs are escaped since the expected text is
  // a regular expression.
  EXPECT_EXIT(ExitOnStop([&] { UpdateMaintBatch(settings_); }),
              ::testing::ExitedWithCode(5),
              "Runtime error 5 at UpdateMaintBatch \\(T\\$E\\$M\\$P\\$\\)\\.");
  // Read by the parent process after the child has exited, so this is what the stopped program
  // left on disk.
  EXPECT_EQ(ReadBytes(LordFile("MAINT.BAT")), before);
}

}  // namespace
