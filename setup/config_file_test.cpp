// Tests of CONFIG.DAT: the bytes SaveConfig writes, LoadConfig of
// hand-written files, and a failing open or replace.
#include "setup/config_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "setup/config_settings.h"
#include "tests/setup_support.h"

namespace {

using ConfigFile = SetupTest;

// A complete file as the setup program writes it, with line 2 and the
// maintenance lines varied.
std::vector<std::string> Lines(const std::string& digits,
                               std::vector<std::string> tail = {}) {
  std::vector<std::string> lines = {
      "C:\\DOORS\\LORD", digits, "The Dragon's Den", "Sysop Sam", "Y", "0",
      "15,000,000",      "N"};
  lines.insert(lines.end(), tail.begin(), tail.end());
  return lines;
}

TEST_F(ConfigFile, SaveWritesTenLinesWithTheMaintenanceOptionOn) {
  settings_.LordPath = "c:\\doors\\lord";
  SetSelections("NNNYNYNNY");
  settings_.BbsName = "The Dragon's Den";
  settings_.SysopName = "Sysop Sam";
  settings_.GracePeriod = "Y";
  settings_.WarnThreshold = "15,000,000";
  settings_.PenalizeLowLevels = "N";
  settings_.RunInMaintenance = "Y";
  settings_.ProgramDir = "C:\\DOORS\\VGL";
  SaveConfig(settings_);
  EXPECT_EQ(ReadBytes(dir_.File("CONFIG.DAT")),
            DosLines(Lines("358", {"Y", "C:\\DOORS\\VGL"})));
  // Only the file is upper-cased; the setting keeps what was typed.
  EXPECT_EQ(settings_.LordPath, "c:\\doors\\lord");
}

TEST_F(ConfigFile, SaveEndsAfterLineEightUnlessTheOptionIsY) {
  for (const char* option : {"N", "", "y"}) {
    SCOPED_TRACE(option);
    settings_ = ConfigSettings{};
    settings_.LordPath = "C:\\DOORS\\LORD";
    SetSelections("Y--------");
    settings_.BbsName = "The Dragon's Den";
    settings_.SysopName = "Sysop Sam";
    settings_.GracePeriod = "Y";
    settings_.ReservedLine = "0";
    settings_.WarnThreshold = "15,000,000";
    settings_.PenalizeLowLevels = "N";
    settings_.RunInMaintenance = option;
    settings_.ProgramDir = "C:\\DOORS\\VGL";
    SaveConfig(settings_);
    EXPECT_EQ(ReadBytes(dir_.File("CONFIG.DAT")), DosLines(Lines("1")));
  }
}

TEST_F(ConfigFile, SaveReplacesALongerFileWhole) {
  WriteBytes(dir_.File("CONFIG.DAT"),
             DosLines(Lines("2", {"Y", "C:\\VGL", "extra", "more"})));
  // The old file has twelve lines and LoadConfig stops after the tenth, so "extra" and "more"
  // never reach the settings. The save then writes eight lines, and nothing of the longer file may
  // remain behind them.
  LoadConfig(settings_);
  settings_.RunInMaintenance = "N";
  SaveConfig(settings_);
  EXPECT_EQ(ReadBytes(dir_.File("CONFIG.DAT")), DosLines(Lines("2")));
}

struct LoadCase {
  const char* name;
  std::vector<std::string> lines;  // CONFIG.DAT as hand-written
  const char* selections;          // after loading ("-" empty)
  const char* run_in_maintenance;
  const char* program_dir;
  std::vector<std::string> saved;  // CONFIG.DAT after saving unchanged
};

TEST_F(ConfigFile, LoadsHandWrittenLinesAndSavesThemBack) {
  const LoadCase cases[] = {
      {"reset", Lines("1"), "YNNNNNNNN", "N", "", Lines("1")},
      {"combined", Lines("358"), "NNNYNYNNY", "N", "", Lines("358")},
      {"armour alone", Lines("8"), "--------Y", "N", "", Lines("8")},
      {"3 clears the 4", Lines("43"), "NNNYNNNNN", "N", "", Lines("3")},
      {"both armour", Lines("78"), "-------YY", "N", "", Lines("78")},
      {"nine digits at most", Lines("3333333338"), "NNNYNNNNN", "N", "",
       Lines("3")},
      {"no digit", Lines("x"), "---------", "N", "", Lines("")},
      {"eight lines", Lines("2"), "NYNNNNNNN", "N", "", Lines("2")},
      {"line 9 without 10", Lines("9", {"Y"}), "NNYNNNNNN", "Y", "",
       Lines("9", {"Y", ""})},
      {"ten lines", Lines("4", {"Y", "C:\\DOORS\\VGL"}), "NNN-YNNNN", "Y",
       "C:\\DOORS\\VGL", Lines("4", {"Y", "C:\\DOORS\\VGL"})},
      {"line 9 N with 10", Lines("4", {"N", "C:\\VGL"}), "NNN-YNNNN", "N",
       "C:\\VGL", Lines("4")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // LoadConfig sets ProgramDir only when there is a tenth line, and digits are applied on top of
    // the selections already there, so each case needs fresh settings. "armour alone" expects
    // empty places where "combined" left N and Y.
    settings_ = ConfigSettings{};
    WriteBytes(dir_.File("CONFIG.DAT"), DosLines(c.lines));
    LoadConfig(settings_);
    EXPECT_EQ(Selections(), c.selections);
    EXPECT_EQ(settings_.RunInMaintenance, c.run_in_maintenance);
    EXPECT_EQ(settings_.ProgramDir, c.program_dir);
    SaveConfig(settings_);
    EXPECT_EQ(ReadBytes(dir_.File("CONFIG.DAT")), DosLines(c.saved));
  }
}

// The yes/no lines keep their first character only, so "Yes" loads as "Y" and "Nope" as "N", and
// the save writes the short forms.
TEST_F(ConfigFile, LoadTakesEachLineToItsSetting) {
  WriteBytes(dir_.File("CONFIG.DAT"),
             DosLines({"c:\\Doors\\Lord", "8", "1st Choice BBS", "Sysop Sam",
                       "Yes", "", "15,000,000", "Nope", "Yes", "c:\\vgl"}));
  LoadConfig(settings_);
  EXPECT_EQ(settings_.LordPath, "c:\\Doors\\Lord");
  // A BBS name that begins with a digit is no penalty digit.
  EXPECT_EQ(Selections(), "--------Y");
  EXPECT_EQ(settings_.BbsName, "1st Choice BBS");
  EXPECT_EQ(settings_.SysopName, "Sysop Sam");
  EXPECT_EQ(settings_.GracePeriod, "Y");
  // The load keeps the line empty; "0" is put in its place only when saving.
  EXPECT_EQ(settings_.ReservedLine, "");
  EXPECT_EQ(settings_.WarnThreshold, "15,000,000");
  EXPECT_EQ(settings_.PenalizeLowLevels, "N");
  EXPECT_EQ(settings_.RunInMaintenance, "Y");
  EXPECT_EQ(settings_.ProgramDir, "c:\\vgl");
  // The empty reserved line is written as "0"; the paths as they are, but
  // line 1 upper-cased.
  SaveConfig(settings_);
  EXPECT_EQ(ReadBytes(dir_.File("CONFIG.DAT")),
            DosLines({"C:\\DOORS\\LORD", "8", "1st Choice BBS", "Sysop Sam",
                      "Y", "0", "15,000,000", "N", "Y", "c:\\vgl"}));
}

// Past the end TextReadLine reports success with an empty line, so settings 5 to 8 become ""
// without a run-time error.
TEST_F(ConfigFile, AFileThatEndsEarlyLoadsWithTheRestEmpty) {
  WriteBytes(dir_.File("CONFIG.DAT"),
             DosLines({"C:\\LORD", "1", "BBS", "Sysop"}));
  LoadConfig(settings_);
  EXPECT_EQ(settings_.GracePeriod, "");
  EXPECT_EQ(settings_.WarnThreshold, "");
  EXPECT_EQ(settings_.PenalizeLowLevels, "");
  EXPECT_EQ(settings_.RunInMaintenance, "N");
  // Written back as they are: empty lines, and "0" for the reserved line.
  SaveConfig(settings_);
  EXPECT_EQ(ReadBytes(dir_.File("CONFIG.DAT")),
            DosLines({"C:\\LORD", "1", "BBS", "Sysop", "", "0", "", ""}));
}

TEST_F(ConfigFile, ReservedLineIsCarriedOver) {
  WriteBytes(dir_.File("CONFIG.DAT"), DosLines({"C:\\LORD", "1", "B", "S", "N",
                                                "kept as is", "1", "N"}));
  LoadConfig(settings_);
  SaveConfig(settings_);
  EXPECT_EQ(ReadBytes(dir_.File("CONFIG.DAT")),
            DosLines({"C:\\LORD", "1", "B", "S", "N", "kept as is", "1", "N"}));
}

TEST_F(ConfigFile, SaveThenBringsMaintBatInLine) {
  SKIP_UNLESS_POSIX_HOST(
      "LORD is \"C:\\LORD\" under a directory \"C:\", a POSIX host's relative "
      "path");
  // The batch file starts with one line of its own, which must survive ahead of the added ones.
  MakeLordWithMaint("@ECHO OFF\r\n");
  settings_.LordPath = kLord;
  SetSelections("Y--------");
  settings_.RunInMaintenance = "Y";
  settings_.ProgramDir = "C:\\VGL";
  SaveConfig(settings_);
  // The added lines go to ProgramDir, run the program and return to LORD's directory. A drive line
  // precedes each CD because CD alone does not change the current drive in DOS.
  EXPECT_EQ(ReadBytes(LordFile("MAINT.BAT")),
            DosLines({"@ECHO OFF", "C:", "CD C:\\VGL", "VIGILORN.EXE",
                      "C:", "CD C:\\LORD"}));
}

using ConfigFileDeathTest = ConfigFile;

// googletest runs suites whose names end in DeathTest before the others, which is what the alias
// is for.
TEST_F(ConfigFileDeathTest, AFailingSaveNamesTheFileAndKeepsTheOldOne) {
  // A directory in CONFIG.DAT's place cannot be replaced.
  ASSERT_TRUE(MakeDir(dir_.File("CONFIG.DAT"), 0777));
  // The file inside keeps the directory from being empty, so a rename cannot take its place, and
  // it serves as the old content to check afterwards.
  WriteBytes(dir_.File("CONFIG.DAT/keep"), "x");
  SetSelections("Y--------");
  // EXPECT_EXIT runs the save in a child process, so the stop does not end the test run. The
  // run-time error's number is also the exit code.
  EXPECT_EXIT(ExitOnStop([&] { SaveConfig(settings_); }),
              ::testing::ExitedWithCode(5),
              "Runtime error 5 at SaveConfig \\(CONFIG\\.DAT\\)\\.");
  // The child works on the same disk, so damage done by the failed save would show here.
  EXPECT_EQ(ReadBytes(dir_.File("CONFIG.DAT/keep")), "x");
}

// The failure comes from TextOpen, before any setting is assigned. LoadConfig reports open, read
// and close errors under the same place, so the message names the file whichever step fails.
TEST_F(ConfigFileDeathTest, AFailingLoadNamesTheFile) {
  ASSERT_TRUE(MakeDir(dir_.File("CONFIG.DAT"), 0777));
  EXPECT_EXIT(ExitOnStop([&] { LoadConfig(settings_); }),
              ::testing::ExitedWithCode(5),
              "Runtime error 5 at LoadConfig \\(CONFIG\\.DAT\\)\\.");
}

}  // namespace
