// Tests of the installer's whole run in-process, keys scripted and the
// console recorded: CONFIG.DAT's new lines, the path answer, the MAINT.BAT
// block, and the texts and colours of every screen.
#include "upgrade/installer.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

#include "lib/text.h"
#include "platform/files.h"
#include "platform/terminal.h"
#include "tests/console_capture.h"
#include "tests/record_bytes.h"
#include "tests/seams.h"
#include "tests/test_support.h"

namespace {

const std::vector<std::string> kSevenLines = {
    "LORD", "358", "The BBS", "Sysop Sam", "Y", "", "15,000,000"};

// A Vigilorn directory after vglconv: the old list with one entry, seven
// lines of CONFIG.DAT, and LORD's directory "LORD" beside it.
class InstallerRun : public ::testing::Test {
 protected:
  void SetUp() override {
    WriteBytes(dir_.File("VIGILORN.DAT"), OldEntryBytes("Alice", Countdown{}));
    WriteBytes(dir_.File("CONFIG.DAT"), DosLines(kSevenLines));
    MakeDir(dir_.File("LORD"), 0755);
    WriteBytes(dir_.File("LORD/PLAYER.DAT"),
               PlayerNameBytes("Alice", "Al Smith"));
  }
  int Run(const std::string& keys) {
    screen_ = ConRecording{};
    screen_.keys = keys;
    ScopedCurrentDir in(dir_.path());
    ScopedConsoleRecording recorded(&screen_);
    return RunInstaller();
  }
  std::string Config() { return ReadBytes(dir_.File("CONFIG.DAT")); }
  std::string Batch() { return ReadBytes(dir_.File("LORD/MAINT.BAT")); }
  // Expects text on the recorded screen, in the given colours (one hex
  // digit per byte).
  void ExpectShown(const std::string& text, const std::string& colours) {
    const size_t at = screen_.text.find(text);
    ASSERT_NE(at, std::string::npos) << text;
    EXPECT_EQ(ColourDigits(screen_.attrs.substr(at, text.size())), colours)
        << text;
  }

  ScopedTempDir dir_;
  ConRecording screen_;
};

const std::vector<std::string> kBlock = {"C:", "CD C:\\DOORS\\VGL",
                                         "VIGILORN.EXE", "CD LORD"};

// The answers above are DOS paths of the emulator LORD runs in, written as
// they are where host paths start with "/"; on a host of DOS paths the
// directory must be this one (WhereTheDirectoryIsThisOne).
constexpr const char* kDosAnswerHere =
    "a DOS path answered here is the emulator's, not one of this host";

std::vector<std::string> Join(std::vector<std::string> a,
                              const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

TEST_F(InstallerRun, WithMaintBatchAsksForTheDirectoryAndAddsTheBlock) {
  SKIP_UNLESS_POSIX_HOST(kDosAnswerHere);
  const std::vector<std::string> batch = {"@ECHO OFF", "CD C:\\LORD"};
  WriteBytes(dir_.File("LORD/MAINT.BAT"), DosLines(batch));
  EXPECT_EQ(Run("C:\\DOORS\\VGL\\\r"), 0);

  EXPECT_EQ(ReadBytes(dir_.File("VIGILORN.DAT")),
            NewEntryBytes("Alice", Countdown{}, "Al Smith"));
  EXPECT_EQ(Config(),
            DosLines(Join(kSevenLines, {"N", "Y", "C:\\DOORS\\VGL"})));
  EXPECT_EQ(Batch(), DosLines(Join(batch, kBlock)));

  EXPECT_EQ(screen_.clears, 3);
  EXPECT_EQ(screen_.text,
            "Now Updating VIGILORN.DAT.."
            "Now Updating CONFIG.DAT....\r\n"
            "Enter The Path To VIGILORN.EXE --> C:\\DOORS\\VGL\\\r\n"
            "Vigilorn 3.0 Is Now Installed.\r\n"
            "Run VGLSETUP.EXE To See The New Options!\r\n\r\n");
  ExpectShown("Now Updating CONFIG.DAT....\r\n",
              "B333B33333333BBBBBB9BBB999999");
  // The answer is echoed in the white that "-->" leaves.
  ExpectShown("Enter The Path To VIGILORN.EXE --> C:\\DOORS\\VGL\\\r\n",
              "A22222A222A2222A22AAAAAAAAFAAAAFFFF"
              "FFFFFFFFFFFFFFF");
  ExpectShown("Vigilorn 3.0 Is Now Installed.\r\n",
              "555555DDDDDDFFFFFFDDDDDD55555555");
  ExpectShown("Run VGLSETUP.EXE To See The New Options!\r\n\r\n",
              "22222222AAAAAAAAFFFFFFFFAAAAAAAA222222222222");
}

TEST_F(InstallerRun, WithoutMaintBatchAddsTwoLinesAndAsksNothing) {
  EXPECT_EQ(Run("!"), 0);
  EXPECT_EQ(screen_.next_key, 0u);
  EXPECT_EQ(Config(), DosLines(Join(kSevenLines, {"N", "Y"})));
  EXPECT_FALSE(PathExists(dir_.File("LORD/MAINT.BAT")));
  EXPECT_EQ(screen_.clears, 2);
  EXPECT_EQ(screen_.text_at_clear, "Now Updating VIGILORN.DAT..");
  EXPECT_EQ(screen_.text,
            "Now Updating VIGILORN.DAT..Now Updating CONFIG.DAT....\r\n");
}

TEST_F(InstallerRun, TakesOffOneTrailingBackslashAndUpperCases) {
  SKIP_UNLESS_POSIX_HOST(kDosAnswerHere);
  struct Case {
    std::string answer;
    std::string program_dir;
  } cases[] = {
      {"C:\\DOORS\\VGL\\", "C:\\DOORS\\VGL"},
      {"c:\\doors\\vgl", "C:\\DOORS\\VGL"},
      {"c:\\doors\\vgl\\\\", "C:\\DOORS\\VGL\\"},
      {"d:\\v\xe4gl", "D:\\V\xe4GL"},  // only a..z change
      {"c:\\doors\\vgl\\Vigilorn.exe", "C:\\DOORS\\VGL"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    SetUp();
    WriteBytes(dir_.File("LORD/MAINT.BAT"), "");
    EXPECT_EQ(Run(c.answer + "\r"), 0);
    EXPECT_EQ(Config(), DosLines(Join(kSevenLines, {"N", "Y", c.program_dir})));
    EXPECT_EQ(Batch(),
              DosLines({c.program_dir.substr(0, 2), "CD " + c.program_dir,
                        "VIGILORN.EXE", "CD LORD"}));
  }
}

// On a host of DOS paths the answer is this host's: an empty one is the
// directory the installer runs in, which must hold VIGILORN.EXE for
// MAINT.BAT to run; another, one that is not there, or this one without
// VIGILORN.EXE is told and kept only when typed again.
TEST_F(InstallerRun, WhereTheDirectoryIsThisOne) {
  if (HostNamesHaveCase()) GTEST_SKIP() << "host paths here start with \"/\"";
  const std::string here = UpperCase(AbsoluteHostPath(dir_.path()));
  struct Case {
    std::string keys;
    std::string program_dir;
    int told;
    bool program = true;  // VIGILORN.EXE there
    const char* note = "";
  } const cases[] = {
      {"\r", here, 0},
      {"\r\r", here, 1, false, "There Is No VIGILORN.EXE In That Directory."},
      {"LORD\r\r", here + "\\LORD", 1},
      {"Q:\\NONE\r\r", "Q:\\NONE", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    SetUp();
    WriteBytes(dir_.File("LORD/MAINT.BAT"), "");
    if (c.program) {
      WriteBytes(dir_.File("VIGILORN.EXE"), "");
    } else {
      std::remove(dir_.File("VIGILORN.EXE").c_str());
    }
    EXPECT_EQ(Run(c.keys), 0);
    EXPECT_NE(screen_.text.find(c.note), std::string::npos) << screen_.text;
    EXPECT_EQ(screen_.next_key, screen_.keys.size());
    EXPECT_EQ(Config(), DosLines(Join(kSevenLines, {"N", "Y", c.program_dir})));
    const size_t told =
        screen_.text.find("Type It Again To Keep It, Or Give Another.");
    EXPECT_EQ(told != std::string::npos, c.told > 0) << screen_.text;
  }
}

// LORD's MAINT.BAT runs under DOS, and cannot change to a path of this host
// (an empty answer is the current directory): the settings get line 8 alone,
// vglsetup's form with the maintenance option off, and MAINT.BAT no block.
TEST_F(InstallerRun, APathOfThisHostGetsNoBlock) {
  SKIP_UNLESS_POSIX_HOST("host paths start with \"/\" on POSIX hosts only");
  for (const std::string answer : {"", "/srv/bbs/vgl"}) {
    SCOPED_TRACE(answer);
    SetUp();
    WriteBytes(dir_.File("LORD/MAINT.BAT"), DosLines({"@ECHO OFF"}));
    EXPECT_EQ(Run(answer + "\r\r"), 0);
    EXPECT_EQ(screen_.next_key, screen_.keys.size());
    EXPECT_EQ(Config(), DosLines(Join(kSevenLines, {"N"})));
    EXPECT_EQ(Batch(), DosLines({"@ECHO OFF"}));
    EXPECT_EQ(ReadBytes(dir_.File("VIGILORN.DAT")),
              NewEntryBytes("Alice", Countdown{}, "Al Smith"));
    EXPECT_NE(
        screen_.text.find(
            "LORD's MAINT.BAT Runs Under DOS, Which Cannot Change To\r\n" +
            (answer.empty() ? dir_.path() : answer) + "\r\n"),
        std::string::npos)
        << screen_.text;
  }
}

TEST_F(InstallerRun, AppendsTheBlockUnlessTheKeyLineHasLinesAfterIt) {
  SKIP_UNLESS_POSIX_HOST(kDosAnswerHere);
  struct Case {
    const char* what;
    std::vector<std::string> batch;
    bool appended;
  } cases[] = {
      {"empty file", {}, true},
      {"no key line", {"@ECHO OFF", "CD C:\\LORD"}, true},
      {"key line last", {"@ECHO OFF", "C:", "CD C:\\DOORS\\VGL"}, true},
      {"key line followed by others",
       {"@ECHO OFF", "C:", "CD C:\\DOORS\\VGL", "VIGILORN.EXE",
        "C:", "CD C:\\LORD", "ECHO done"},
       false},
      {"lower-case key line followed by a line",
       {"cd c:\\doors\\vgl", "REM"},
       false},
      {"key line with an extra blank", {"CD  C:\\DOORS\\VGL", "REM"}, true},
      {"another directory's block",
       {"C:", "CD C:\\OLD", "VIGILORN.EXE", "C:", "CD C:\\LORD"},
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    WriteBytes(dir_.File("LORD/MAINT.BAT"), DosLines(c.batch));
    EXPECT_EQ(Run("C:\\DOORS\\VGL\r"), 0);
    EXPECT_EQ(Batch(), DosLines(c.appended ? Join(c.batch, kBlock) : c.batch));
    EXPECT_EQ(Config(),
              DosLines(Join(kSevenLines, {"N", "Y", "C:\\DOORS\\VGL"})));
  }
}

// Appended lines start on a line of their own, also behind a last line
// without its end, and a Ctrl-Z that ends a DOS text file is written over.
TEST_F(InstallerRun, AppendsOnALineOfItsOwn) {
  SKIP_UNLESS_POSIX_HOST(kDosAnswerHere);
  const std::string config = DosLines(kSevenLines);
  const std::string config_end = DosLines({"N", "Y", "C:\\DOORS\\VGL"});
  const std::string block = DosLines(kBlock);
  struct Case {
    const char* what;
    std::string config, batch, config_after, batch_after;
  } cases[] = {
      {"no final line ends", config.substr(0, config.size() - 2), "ECHO done",
       config + config_end, "ECHO done\r\n" + block},
      {"Ctrl-Z at the end", config + "\x1a", "ECHO done\r\n\x1a",
       config + config_end, "ECHO done\r\n" + block},
      {"Ctrl-Z behind a last line without its end",
       config.substr(0, config.size() - 2) + "\x1a", "ECHO done\x1a",
       config + config_end, "ECHO done\r\n" + block},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    WriteBytes(dir_.File("CONFIG.DAT"), c.config);
    WriteBytes(dir_.File("LORD/MAINT.BAT"), c.batch);
    EXPECT_EQ(Run("C:\\DOORS\\VGL\r"), 0);
    EXPECT_EQ(Config(), c.config_after);
    EXPECT_EQ(Batch(), c.batch_after);
  }
}

TEST_F(InstallerRun, OutsideTheVigilornDirectorySaysSoAndTouchesNothing) {
  for (const char* missing : {"VIGILORN.DAT", "CONFIG.DAT"}) {
    SCOPED_TRACE(missing);
    ScopedTempDir other;
    const std::string kept =
        std::string(missing) == "CONFIG.DAT" ? "VIGILORN.DAT" : "CONFIG.DAT";
    WriteBytes(other.File(kept), "keep me\r\n");
    ConRecording screen;
    screen.keys = "!";
    {
      ScopedCurrentDir in(other.path());
      ScopedConsoleRecording recorded(&screen);
      EXPECT_EQ(RunInstaller(), 1);
    }
    EXPECT_EQ(screen.clears, 0);
    EXPECT_EQ(screen.next_key, 0u);
    // With CONFIG.DAT there it is the Vigilorn directory before its first
    // night: no list to upgrade yet.
    const bool first_night = kept == std::string("CONFIG.DAT");
    EXPECT_EQ(screen.text,
              "This MUST Be Run From Your Vigilorn Directory!\r\n" +
                  std::string(first_night ? "There Is No Warning List Here "
                                            "Yet: Nothing Was Changed.\r\n"
                                          : ""));
    EXPECT_EQ(ColourDigits(screen.attrs),
              "D5555DDDDDD55D555D5555D5555D55555555D55555555FFF" +
                  std::string(first_night ? "D55555D55D55D5555555D5555D5555D55"
                                            "FFD5555555D555D555555FFF"
                                          : ""));
    EXPECT_EQ(ReadBytes(other.File(kept)), "keep me\r\n");
    EXPECT_FALSE(PathExists(other.File(missing)));
  }
}

// A list already in today's form (its entries hold the players' RealNames),
// or anything not made of 262-byte entries, is refused before anything is
// touched; so is 131 entries of today's form, which are also 259 of the
// earlier one.
TEST_F(InstallerRun, RefusesAListThatIsNotInTheOldForm) {
  std::string many;
  for (int i = 0; i < 131; ++i) {
    many += NewEntryBytes(i == 70 ? "Alice" : "Nobody " + std::to_string(i),
                          Countdown{}, i == 70 ? "Al Smith" : "Real");
  }
  ASSERT_EQ(many.size() % 262, 0u);
  struct Case {
    const char* what;
    std::string list;
    const char* why;
  } const cases[] = {
      {"one entry of today's form",
       NewEntryBytes("Alice", Countdown{}, "Al Smith"),
       "Its Entries Already Hold LORD's Real Names; Nothing Was Changed."},
      {"131 entries of today's form", many,
       "Its Entries Already Hold LORD's Real Names; Nothing Was Changed."},
      {"no whole number of entries", std::string(263, 'a'),
       "Its Size Is Not A Whole Number Of 262-Byte Entries; Nothing Was "
       "Changed."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteBytes(dir_.File("VIGILORN.DAT"), c.list);
    WriteBytes(dir_.File("LORD/MAINT.BAT"), DosLines({"@ECHO OFF"}));
    EXPECT_EQ(Run("C:\\DOORS\\VGL\r"), 1);
    EXPECT_EQ(screen_.next_key, 0u);
    EXPECT_EQ(screen_.clears, 0);
    EXPECT_EQ(
        screen_.text,
        std::string(
            "VIGILORN.DAT Is Not An Earlier Version's Warning List!\r\n") +
            c.why + "\r\n");
    EXPECT_EQ(ReadBytes(dir_.File("VIGILORN.DAT")), c.list);
    EXPECT_EQ(Config(), DosLines(kSevenLines));
    EXPECT_EQ(Batch(), DosLines({"@ECHO OFF"}));
    EXPECT_FALSE(PathExists(dir_.File("T$E$M$P.TMP")));
  }
}

// vglsetup's CONFIG.DAT of eight lines (the maintenance option off) beside
// a list of today's form whose size is also a whole number of old entries:
// a finished installation, left as it is.
TEST_F(InstallerRun, SetupsEightLinesBesideTodaysListAreAFinishedInstall) {
  std::string list;
  for (int i = 0; i < 131; ++i) {
    list += NewEntryBytes("Alice", Countdown{static_cast<int16_t>(i % 8)},
                          "Al Smith");
  }
  const std::string config = DosLines(Join(kSevenLines, {"N"}));
  WriteBytes(dir_.File("VIGILORN.DAT"), list);
  WriteBytes(dir_.File("CONFIG.DAT"), config);
  EXPECT_EQ(Run("!"), 0);
  EXPECT_EQ(screen_.next_key, 0u);
  EXPECT_EQ(screen_.text,
            "Vigilorn 3.0 Is Already Installed Here; Nothing Was Changed.\r\n");
  EXPECT_EQ(ReadBytes(dir_.File("VIGILORN.DAT")), list);
  EXPECT_EQ(Config(), config);
}

// An earlier list of 259 entries is 131 of today's size: read as today's
// form its RealNames are other entries' Names, which no player confirms, so
// it is converted. vglsetup's eight lines are not extended again.
TEST_F(InstallerRun, ConvertsAnOldListOfTodaysSizeAndKeepsSetupsEightLines) {
  std::string list;
  for (int i = 0; i < 259; ++i) {
    list += OldEntryBytes(i % 2 == 0 ? "Alice" : "Bob", Countdown{});
  }
  const std::string config = DosLines(Join(kSevenLines, {"N"}));
  WriteBytes(dir_.File("VIGILORN.DAT"), list);
  WriteBytes(dir_.File("CONFIG.DAT"), config);
  WriteBytes(dir_.File("LORD/PLAYER.DAT"),
             PlayerNameBytes("Alice", "Al Smith") +
                 PlayerNameBytes("Bob", "Robert Roe"));
  EXPECT_EQ(Run("!"), 0);
  std::string converted;
  for (int i = 0; i < 259; ++i) {
    converted += i % 2 == 0 ? NewEntryBytes("Alice", Countdown{}, "Al Smith")
                            : NewEntryBytes("Bob", Countdown{}, "Robert Roe");
  }
  EXPECT_EQ(ReadBytes(dir_.File("VIGILORN.DAT")), converted);
  EXPECT_EQ(Config(), config);
}

// CONFIG.DAT counts as extended only when it ends with exactly what the
// installer appends, in a file long enough to hold seven lines before it.
TEST(ConfigForm, IsReadFromTheLinesAtTheEnd) {
  struct Case {
    const char* what;
    std::vector<std::string> lines;
    ConfigForm form;
    std::string program_dir;
  } cases[] = {
      {"seven lines", kSevenLines, ConfigForm::kNotExtended, ""},
      {"N and Y", Join(kSevenLines, {"N", "Y"}), ConfigForm::kExtended, ""},
      {"N, Y and the directory", Join(kSevenLines, {"N", "Y", "C:\\VGL"}),
       ConfigForm::kExtendedWithDir, "C:\\VGL"},
      {"an empty answer", Join(kSevenLines, {"N", "Y", ""}),
       ConfigForm::kExtendedWithDir, ""},
      {"behind an empty eighth line", Join(kSevenLines, {"", "N", "Y", "D:"}),
       ConfigForm::kExtendedWithDir, "D:"},
      {"setup's eight lines", Join(kSevenLines, {"N"}), ConfigForm::kExtended,
       ""},
      {"setup's eight lines, low levels penalized", Join(kSevenLines, {"Y"}),
       ConfigForm::kExtended, ""},
      {"setup's ten lines, low levels penalized",
       Join(kSevenLines, {"Y", "Y", "C:\\VGL"}), ConfigForm::kExtendedWithDir,
       "C:\\VGL"},
      {"a lower-case n", Join(kSevenLines, {"n", "Y"}), ConfigForm::kExtended,
       ""},
      {"six lines and the installer's two",
       {"LORD", "1", "B", "S", "Y", "", "N", "Y"},
       ConfigForm::kExtended,
       ""},
      {"six lines",
       {"LORD", "1", "B", "S", "Y", ""},
       ConfigForm::kNotExtended,
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string program_dir;
    EXPECT_EQ(ConfigFormOf(c.lines, program_dir), c.form);
    EXPECT_EQ(program_dir, c.program_dir);
  }
}

// A run that stopped after CONFIG.DAT got its lines: the next one takes the
// directory from its last line, asks nothing, adds the block and converts
// the list.
TEST_F(InstallerRun, AfterARunThatStoppedDoesWhatIsLeft) {
  const std::string config =
      DosLines(Join(kSevenLines, {"N", "Y", "C:\\DOORS\\VGL"}));
  WriteBytes(dir_.File("CONFIG.DAT"), config);
  WriteBytes(dir_.File("LORD/MAINT.BAT"), DosLines({"@ECHO OFF"}));
  EXPECT_EQ(Run("!"), 0);
  EXPECT_EQ(screen_.next_key, 0u);
  EXPECT_EQ(ReadBytes(dir_.File("VIGILORN.DAT")),
            NewEntryBytes("Alice", Countdown{}, "Al Smith"));
  EXPECT_EQ(Config(), config);
  EXPECT_EQ(Batch(), DosLines(Join({"@ECHO OFF"}, kBlock)));
  EXPECT_EQ(screen_.clears, 2);
  EXPECT_EQ(screen_.text,
            "Now Updating VIGILORN.DAT.."
            "Vigilorn 3.0 Is Now Installed.\r\n"
            "Run VGLSETUP.EXE To See The New Options!\r\n\r\n");
}

// A list in today's form beside CONFIG.DAT's new lines is a finished
// upgrade: it is said so, and nothing changes.
TEST_F(InstallerRun, SaysSoWhenTheUpgradeIsFinished) {
  const std::string list = NewEntryBytes("Alice", Countdown{}, "Al Smith");
  const std::string config =
      DosLines(Join(kSevenLines, {"N", "Y", "C:\\DOORS\\VGL"}));
  const std::string batch = DosLines(Join({"@ECHO OFF"}, kBlock));
  WriteBytes(dir_.File("VIGILORN.DAT"), list);
  WriteBytes(dir_.File("CONFIG.DAT"), config);
  WriteBytes(dir_.File("LORD/MAINT.BAT"), batch);
  EXPECT_EQ(Run("!"), 0);
  EXPECT_EQ(screen_.next_key, 0u);
  EXPECT_EQ(screen_.clears, 0);
  EXPECT_EQ(screen_.text,
            "Vigilorn 3.0 Is Already Installed Here; Nothing Was Changed.\r\n");
  ExpectShown("Vigilorn 3.0 Is", "D55555555FFFFD5");
  EXPECT_EQ(ReadBytes(dir_.File("VIGILORN.DAT")), list);
  EXPECT_EQ(Config(), config);
  EXPECT_EQ(Batch(), batch);
}

// No entry kept: the list becomes empty and the run goes on as usual.
TEST_F(InstallerRun, GoesOnWhenNoEntryIsKept) {
  SKIP_UNLESS_POSIX_HOST(kDosAnswerHere);
  WriteBytes(dir_.File("VIGILORN.DAT"), OldEntryBytes("alice", Countdown{}) +
                                            OldEntryBytes("X", Countdown{}));
  WriteBytes(dir_.File("LORD/MAINT.BAT"), "");
  EXPECT_EQ(Run("C:\\DOORS\\VGL\r"), 0);
  bool exists = false;
  EXPECT_EQ(ReadBytes(dir_.File("VIGILORN.DAT"), &exists), "");
  EXPECT_TRUE(exists);
  EXPECT_EQ(Config(),
            DosLines(Join(kSevenLines, {"N", "Y", "C:\\DOORS\\VGL"})));
  EXPECT_EQ(Batch(), DosLines(kBlock));
  EXPECT_NE(screen_.text.find("Vigilorn 3.0 Is Now Installed."),
            std::string::npos);
}

}  // namespace
