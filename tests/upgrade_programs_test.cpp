// The built vglconv and vglinst run as a sysop runs them: exit codes, what
// they write to the console, and the files after a failure.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <string>

#include "tests/record_bytes.h"
#include "tests/test_support.h"

namespace {

std::string Vglconv() { return BinDir() + "/vglconv"; }
std::string Vglinst() { return BinDir() + "/vglinst"; }

TEST(VglconvProgram, ConvertsSilently) {
  ScopedTempDir dir;
  WriteBytes(dir.File("CONFIG.DAT"),
             DosLines({"C:\\LORD", "0358 extra", "Sysop Sam", "The BBS", "Y",
                       "sixth line"}));
  ProgramResult r = RunProgram(Vglconv(), {}, dir.path(), "");
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(ReadBytes(dir.File("CONFIG.DAT")),
            "C:\\LORD\r\n358\r\nThe BBS\r\nSysop Sam\r\nY\r\n\r\n"
            "15,000,000\r\n");
}

// A line 2 that is not a number ends the run before anything is written;
// the run-time error report follows the line that says what was read.
TEST(VglconvProgram, LeavesTheFileAsItWasWhenLineTwoIsNoNumber) {
  struct {
    std::string old;
    const char* is;
  } const cases[] = {
      {DosLines({"C:\\LORD", "35x8", "A", "B", "Y"}),
       "no number (read \"35x8\")"},
      {DosLines({"C:\\LORD", "abc", "A", "B", "Y"}),
       "no number (read \"abc\")"},
      // Line 2 empty: the number is looked for on the next line.
      {DosLines({"C:\\LORD", "", "Sysop Sam", "The BBS", "Y"}),
       "no number (read \"Sysop\")"},
      {DosLines({"C:\\LORD", "99999999999", "A", "B", "Y"}),
       "a number beyond 2,147,483,647 (read \"99999999999\")"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.old);
    ScopedTempDir dir;
    WriteBytes(dir.File("CONFIG.DAT"), c.old);
    ProgramResult r = RunProgram(Vglconv(), {}, dir.path(), "");
    EXPECT_EQ(r.exit_code, 106);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err,
              "vglconv: line 2 of " + dir.path() +
                  "/CONFIG.DAT, the penalties, is " + c.is +
                  ": put the penalty digits there (like 358) and run "
                  "vglconv again; nothing was changed\n"
                  "Runtime error 106 at ReadOldSettings (Config.dat).\n");
    EXPECT_EQ(ReadBytes(dir.File("CONFIG.DAT")), c.old);
  }
}

// A file already converted, or written by vglsetup, is refused: exit 1,
// the reason on standard error only, the file as it was.
TEST(VglconvProgram, RefusesAFileInTodaysForm) {
  ScopedTempDir dir;
  const std::string current =
      DosLines({"C:\\LORD", "358", "The BBS", "Sysop Sam", "Y", "0",
                "15,000,000", "N", "Y", "C:\\VGL"});
  WriteBytes(dir.File("CONFIG.DAT"), current);
  ProgramResult r = RunProgram(Vglconv(), {}, dir.path(), "");
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "vglconv: " + dir.path() +
                       "/CONFIG.DAT is already in version 3.0's form (line 2 "
                       "the penalties, line 7 the warning threshold): it needs "
                       "no conversion; nothing was changed\n");
  EXPECT_EQ(ReadBytes(dir.File("CONFIG.DAT")), current);
}

TEST(VglconvProgram, MakesNoFileWhenThereIsNone) {
  ScopedTempDir dir;
  ProgramResult r = RunProgram(Vglconv(), {}, dir.path(), "");
  EXPECT_EQ(r.exit_code, 2);
  // The run-time error stays the report, after the line the other programs
  // give for a directory without CONFIG.DAT.
  EXPECT_EQ(r.err.rfind("vglconv: CONFIG.DAT not found in " + dir.path() +
                            ": start vglconv in the Vigilorn directory; "
                            "nothing was changed\n"
                            "Runtime error 2 at ReadOldSettings "
                            "(Config.dat).\n",
                        0),
            0u)
      << r.err;
  EXPECT_FALSE(PathExists(dir.File("Config.dat")));
  EXPECT_FALSE(PathExists(dir.File("CONFIG.DAT")));
}

// A Vigilorn directory after vglconv, with LORD in "C:\LORD" (a directory
// named "C:" beside it stands in for the drive).
class VglinstProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    list_ = OldEntryBytes("Alice", Countdown{4, 99, 1, 0}) +
            OldEntryBytes("Gone", Countdown{}) +
            OldEntryBytes("Bob", Countdown{2, -5, 0, 1});
    config_ = DosLines(
        {"C:\\LORD", "358", "The BBS", "Sysop Sam", "Y", "", "15,000,000"});
    WriteBytes(dir_.File("VIGILORN.DAT"), list_);
    WriteBytes(dir_.File("CONFIG.DAT"), config_);
    mkdir(dir_.File("C:").c_str(), 0755);
    mkdir(dir_.File("C:/LORD").c_str(), 0755);
  }
  void ExpectUntouched() {
    EXPECT_EQ(ReadBytes(dir_.File("VIGILORN.DAT")), list_);
    EXPECT_EQ(ReadBytes(dir_.File("CONFIG.DAT")), config_);
  }

  ScopedTempDir dir_;
  std::string list_;
  std::string config_;
};

TEST_F(VglinstProgram, UpgradesAnInstallationWithDailyMaintenance) {
  WriteBytes(dir_.File("C:/LORD/PLAYER.DAT"),
             PlayerNameBytes("Bob", "Robert Roe") +
                 PlayerNameBytes("Alice", "Alice Smith"));
  WriteBytes(dir_.File("C:/LORD/MAINT.BAT"), DosLines({"@ECHO OFF"}));
  ProgramResult r =
      RunProgram(Vglinst(), {}, dir_.path(), "c:\\doors\\vgl\\\r");
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.out,
            "Now Updating VIGILORN.DAT...."
            "Now Updating CONFIG.DAT....\n"
            "Enter The Path To VIGILORN.EXE --> c:\\doors\\vgl\\\n"
            "Vigilorn 3.0 Is Now Installed.\n"
            "Run VGLSETUP.EXE To See The New Options!\n\n");
  EXPECT_EQ(ReadBytes(dir_.File("VIGILORN.DAT")),
            NewEntryBytes("Alice", Countdown{4, 99, 1, 0}, "Alice Smith") +
                NewEntryBytes("Bob", Countdown{2, -5, 0, 1}, "Robert Roe"));
  EXPECT_EQ(ReadBytes(dir_.File("CONFIG.DAT")),
            config_ + DosLines({"N", "Y", "C:\\DOORS\\VGL"}));
  EXPECT_EQ(ReadBytes(dir_.File("C:/LORD/MAINT.BAT")),
            DosLines({"@ECHO OFF", "C:", "CD C:\\DOORS\\VGL", "VIGILORN.EXE",
                      "C:", "CD C:\\LORD"}));
  EXPECT_FALSE(PathExists(dir_.File("T$E$M$P.TMP")));
}

TEST_F(VglinstProgram, RefusesAConvertedListWithAnExitCode) {
  list_ = NewEntryBytes("Alice", Countdown{}, "Alice Smith");
  WriteBytes(dir_.File("VIGILORN.DAT"), list_);
  WriteBytes(dir_.File("C:/LORD/PLAYER.DAT"), PlayerNameBytes("Alice", "A"));
  ProgramResult r = RunProgram(Vglinst(), {}, dir_.path(), "");
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_EQ(r.out,
            "VIGILORN.DAT Is Not An Earlier Version's Warning List!\n"
            "Its Size Is Not A Whole Number Of 262-Byte Entries; Nothing Was "
            "Changed.\n");
  ExpectUntouched();
}

// A player file that is missing or empty ends the run at the first entry,
// with the old list still whole and CONFIG.DAT untouched. A T$E$M$P.TMP that
// a killed run left is cleared all the same. A missing one is told with
// what to change before the run-time error: an old installation's line 1
// often names LORD as DOS saw it.
TEST_F(VglinstProgram, StopsWithTheOldListWholeWhenPlayersCannotBeRead) {
  const std::string again =
      " and run vglinst again; VIGILORN.DAT is still in its old form\n";
  struct Case {
    const char* what;
    const char* lord;
    bool make_player_file;
    int exit_code;
    std::string told;
  } cases[] = {
      {"missing", "C:\\LORD", false, 2,
       "vglinst: PLAYER.DAT not found in LORD's directory C:\\LORD (line 1 of "
       "CONFIG.DAT): put LORD's directory there" +
           again},
      {"no such directory", "C:\\DOORS\\LORD", false, 3,
       "vglinst: PLAYER.DAT not found in LORD's directory C:\\DOORS\\LORD "
       "(line 1 of CONFIG.DAT): put LORD's directory there" +
           again},
      {"a drive that names nothing here", "Q:\\DOORS\\LORD", false, 3,
       "vglinst: LORD's directory Q:\\DOORS\\LORD (line 1 of CONFIG.DAT) is "
       "a DOS path, which names nothing on this system: put LORD's directory "
       "there as a host path (like /srv/bbs/lord)" +
           again},
      {"empty", "C:\\LORD", true, 100, ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    config_ = DosLines(
        {c.lord, "358", "The BBS", "Sysop Sam", "Y", "", "15,000,000"});
    WriteBytes(dir_.File("CONFIG.DAT"), config_);
    if (c.make_player_file) WriteBytes(dir_.File("C:/LORD/PLAYER.DAT"), "");
    WriteBytes(dir_.File("T$E$M$P.TMP"), std::string(600, 'z'));
    ProgramResult r = RunProgram(Vglinst(), {}, dir_.path(), "");
    EXPECT_EQ(r.exit_code, c.exit_code);
    EXPECT_EQ(r.err.rfind(
                  c.told + "Runtime error " + std::to_string(c.exit_code) +
                      " at FindPlayerRealName (" + c.lord + "\\Player.dat).\n",
                  0),
              0u)
        << r.err;
    ExpectUntouched();
    EXPECT_FALSE(PathExists(dir_.File("T$E$M$P.TMP")));
  }
}

// A LORD directory on line 1 that holds a NUL names nothing: refused before
// anything is looked at or changed, never taken for "C:\LORD", its part
// before the NUL (where the players are).
TEST_F(VglinstProgram, RefusesALordPathHoldingANul) {
  WriteBytes(dir_.File("C:/LORD/PLAYER.DAT"),
             PlayerNameBytes("Bob", "Robert Roe") +
                 PlayerNameBytes("Alice", "Alice Smith"));
  config_ = DosLines({std::string("C:\\LORD\0\0", 9), "358", "The BBS",
                      "Sysop Sam", "Y", "", "15,000,000"});
  WriteBytes(dir_.File("CONFIG.DAT"), config_);
  WriteBytes(dir_.File("T$E$M$P.TMP"), "left");
  ProgramResult r = RunProgram(Vglinst(), {}, dir_.path(), "");
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_EQ(r.out, "The LORD Path In CONFIG.DAT Cannot Be Used!\n");
  EXPECT_EQ(r.err, "vglinst: the LORD directory on line 1 of " +
                       dir_.File("CONFIG.DAT") +
                       " holds a character no path can hold: set it again "
                       "with vglsetup, then run vglinst again; nothing was "
                       "changed\n");
  ExpectUntouched();
  EXPECT_EQ(ReadBytes(dir_.File("T$E$M$P.TMP")), "left");
}

// Before its first night the Vigilorn directory has CONFIG.DAT but no list:
// told as that, not as the wrong directory.
TEST_F(VglinstProgram, BeforeTheFirstNightThereIsNoListToUpgrade) {
  std::remove(dir_.File("VIGILORN.DAT").c_str());
  ProgramResult r = RunProgram(Vglinst(), {}, dir_.path(), "");
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_EQ(r.out,
            "This MUST Be Run From Your Vigilorn Directory!\n"
            "There Is No Warning List Here Yet: Nothing Was Changed.\n");
  EXPECT_EQ(r.err, "vglinst: VIGILORN.DAT not found in " + dir_.path() +
                       ": there is no warning list yet (the nightly run makes "
                       "it on its first night), so there is nothing to "
                       "upgrade; nothing was changed\n");
  EXPECT_EQ(ReadBytes(dir_.File("CONFIG.DAT")), config_);
  EXPECT_FALSE(PathExists(dir_.File("VIGILORN.DAT")));
}

// A T$E$M$P.TMP that cannot be cleared (here a directory of that name) stops
// the run before anything is changed.
TEST_F(VglinstProgram, StopsUnchangedWhenALeftTemporaryCannotBeCleared) {
  WriteBytes(dir_.File("C:/LORD/PLAYER.DAT"), PlayerNameBytes("Alice", "A"));
  mkdir(dir_.File("T$E$M$P.TMP").c_str(), 0755);
  ProgramResult r = RunProgram(Vglinst(), {}, dir_.path(), "");
  EXPECT_EQ(r.exit_code, 5);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err,
            "Runtime error 5 at ClearNewWarnFile (T$E$M$P.TMP).\n"
            "Is a directory\n");
  ExpectUntouched();
}

TEST_F(VglinstProgram, OutsideItsDirectoryEndsWithTheMessageOnly) {
  ScopedTempDir elsewhere;
  ProgramResult r = RunProgram(Vglinst(), {}, elsewhere.path(), "");
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_EQ(r.out, "This MUST Be Run From Your Vigilorn Directory!\n");
  EXPECT_EQ(r.err, "vglinst: VIGILORN.DAT and CONFIG.DAT are not both in " +
                       elsewhere.path() +
                       ": start vglinst from the Vigilorn directory; nothing "
                       "was changed\n");
}

}  // namespace
