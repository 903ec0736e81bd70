// Tests of the settings converter: old files in, exact new bytes out.
#include "upgrade/settings_converter.h"

#include <gtest/gtest.h>

#include "tests/test_support.h"

namespace {

TEST(SettingsConverter, RewritesOldFilesAsSevenLines) {
  struct Case {
    const char* what;
    // Exact bytes, Ctrl-Z included. The literals with \x1a are split before the 5 because a hex
    // escape takes in every hex digit that follows it.
    std::string old_file;
    // The first case spells out its CR LF pairs by hand, so the line ends are checked there
    // without the help of DosLines.
    std::string new_file;
  } cases[] = {
      {"five lines", DosLines({"C:\\LORD", "358", "Sysop Sam", "The BBS", "Y"}),
       "C:\\LORD\r\n358\r\nThe BBS\r\nSysop Sam\r\nY\r\n\r\n15,000,000\r\n"},
      {"text after the number",
       DosLines({"C:\\LORD", "358 extra text", "A", "B", "N"}),
       DosLines({"C:\\LORD", "358", "B", "A", "N", "", "15,000,000"})},
      {"leading zero and blanks",
       DosLines({"C:\\LORD", " \t0358", "A", "B", "N"}),
       DosLines({"C:\\LORD", "358", "B", "A", "N", "", "15,000,000"})},
      {"signs", DosLines({"P", "-7", "A", "B", "N"}),
       DosLines({"P", "-7", "B", "A", "N", "", "15,000,000"})},
      {"plus sign", DosLines({"P", "+12", "A", "B", "N"}),
       DosLines({"P", "12", "B", "A", "N", "", "15,000,000"})},
      {"lowest value", DosLines({"P", "-2147483648", "A", "B", "N"}),
       DosLines({"P", "-2147483648", "B", "A", "N", "", "15,000,000"})},
      // An empty line 2: the number is the first item of line 3, the rest of
      // line 3 is passed over, and old lines 4 to 6 are read as 3 to 5.
      {"empty line 2",
       DosLines({"C:\\LORD", "", "12 Sysop Sam", "The BBS", "Y", "Sixth"}),
       DosLines({"C:\\LORD", "12", "Y", "The BBS", "Sixth", "", "15,000,000"})},
      {"one line", DosLines({"C:\\LORD"}),
       DosLines({"C:\\LORD", "0", "", "", "", "", "15,000,000"})},
      {"one line without its end", "C:\\LORD",
       DosLines({"C:\\LORD", "0", "", "", "", "", "15,000,000"})},
      {"end of file at Ctrl-Z",
       "C:\\LORD\r\n\x1a"
       "5\r\nA\r\n",
       DosLines({"C:\\LORD", "0", "", "", "", "", "15,000,000"})},
      {"empty file", "", DosLines({"", "0", "", "", "", "", "15,000,000"})},
      {"lines after the fifth",
       DosLines({"C:\\LORD", "1", "A", "B", "Y", "Sixth", "Seventh", "Y"}),
       DosLines({"C:\\LORD", "1", "B", "A", "Y", "", "15,000,000"})},
      {"a seventh line that is no threshold",
       DosLines({"C:\\LORD", "1", "A", "B", "Y", "0", "20 Million", "Y"}),
       DosLines({"C:\\LORD", "1", "B", "A", "Y", "", "15,000,000"})},
      {"line 2 not a number alone",
       DosLines({"C:\\LORD", "1 x", "A", "B", "Y", "0", "20,000,000"}),
       DosLines({"C:\\LORD", "1", "B", "A", "Y", "", "15,000,000"})},
      // The number rule works on characters, not on lines cut to 255.
      {"number behind column 255",
       DosLines({"P", std::string(250, ' ') + "12345678 x", "A", "B", "N"}),
       DosLines({"P", "12345678", "B", "A", "N", "", "15,000,000"})},
      {"blanks beyond column 255",
       DosLines({"P", std::string(300, '\t') + "5", "7 rest", "A", "B"}),
       DosLines({"P", "5", "A", "7 rest", "B", "", "15,000,000"})},
      {"at most 32 characters taken",
       DosLines({"P", std::string(32, '0') + "358", "A", "B", "N"}),
       DosLines({"P", "0", "B", "A", "N", "", "15,000,000"})},
      {"Ctrl-Z after blanks",
       "P\r\n   \x1a"
       "5\r\nA\r\n",
       DosLines({"P", "0", "", "", "", "", "15,000,000"})},
      {"lone line feeds", "C:\\LORD\n9\nA\nB\nN\n",
       DosLines({"C:\\LORD", "9", "B", "A", "N", "", "15,000,000"})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScopedTempDir dir;
    WriteBytes(dir.File("CONFIG.DAT"), c.old_file);
    {
      // The inner scope puts the earlier current directory back before dir itself goes out of
      // scope.
      ScopedCurrentDir in(dir.path());
      // The result is not looked at: a refusal would leave the old bytes in place, and in no case
      // do they equal new_file.
      ConvertSettings();
    }
    EXPECT_EQ(ReadBytes(dir.File("CONFIG.DAT")), c.new_file);
  }
}

// A file in today's form (seven lines as the converter writes them, eight
// or ten as vglsetup does) is left as it is: converted again, its names
// would swap back and its settings from line 6 on would be lost.
TEST(SettingsConverter, LeavesAFileInTodaysFormAlone) {
  const std::vector<std::string> current[] = {
      {"C:\\LORD", "358", "The BBS", "Sysop Sam", "Y", "", "15,000,000"},
      {"/srv/lord", "1", "B", "S", "N", "0", "20.000.000", "Y"},
      {"/srv/lord", "9", "B", "S", "Y", "0", "", "N"},
      {"/srv/lord", "34", "B", "S", "Y", "0", "15 000 000", "N", "Y",
       "D:\\VGL"},
  };
  for (const auto& lines : current) {
    SCOPED_TRACE(lines[6]);
    EXPECT_TRUE(IsCurrentSettings(lines));
    ScopedTempDir dir;
    WriteBytes(dir.File("CONFIG.DAT"), DosLines(lines));
    {
      ScopedCurrentDir in(dir.path());
      // False comes back before the old settings are read or the file is replaced.
      EXPECT_FALSE(ConvertSettings());
    }
    EXPECT_EQ(ReadBytes(dir.File("CONFIG.DAT")), DosLines(lines));
  }
  EXPECT_FALSE(IsCurrentSettings({"L", "", "12 A", "B", "Y", "x", "1"}));
  EXPECT_FALSE(IsCurrentSettings({"L", "1", "A", "B", "Y", "0"}));
  EXPECT_FALSE(IsCurrentSettings({"L", "1", "A", "B", "Y", "0", "", "y"}));
}

// The file keeps the spelling it has on disk; no second file appears.
TEST(SettingsConverter, ReplacesTheFileWhateverTheCaseOfItsName) {
  // Where case is ignored, all three spellings would find the one file and the count below would
  // be 3.
  SKIP_UNLESS_POSIX_HOST("names differing only in case are one name here");
  for (const char* name : {"CONFIG.DAT", "config.dat", "Config.dat"}) {
    SCOPED_TRACE(name);
    ScopedTempDir dir;
    WriteBytes(dir.File(name), DosLines({"L", "2", "A", "B", "N"}));
    {
      ScopedCurrentDir in(dir.path());
      ConvertSettings();
    }
    EXPECT_EQ(ReadBytes(dir.File(name)),
              DosLines({"L", "2", "B", "A", "N", "", "15,000,000"}));
    int files = 0;
    for (const char* other : {"CONFIG.DAT", "config.dat", "Config.dat"}) {
      files += PathExists(dir.File(other)) ? 1 : 0;
    }
    EXPECT_EQ(files, 1);
  }
}

// The two limits fail at different points. 2147483648 passes the check inside the loop as
// -2147483648 and is refused only after the sign is turned; -2147483649 is refused inside the
// loop.
TEST(SettingsConverter, ParsesSignedThirtyTwoBitNumbers) {
  struct Case {
    const char* text;
    bool ok;
    // Compared only where ok is true; the 0 in the refused rows is a filler.
    int32_t value;
  } cases[] = {
      {"0", true, 0},
      {"0358", true, 358},
      {"-7", true, -7},
      {"+7", true, 7},
      {"2147483647", true, 2147483647},
      {"-2147483648", true, INT32_MIN},
      {"2147483648", false, 0},
      {"-2147483649", false, 0},
      {"", false, 0},
      {"-", false, 0},
      {"+", false, 0},
      {"12a3", false, 0},
      {"abc", false, 0},
      {"15,000,000", false, 0},
      {"$10", false, 0},
      {"--1", false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // No accepted row expects -1, so a success that stored nothing would be noticed.
    int32_t value = -1;
    EXPECT_EQ(ParseLongInt(c.text, value), c.ok);
    if (c.ok) {
      EXPECT_EQ(value, c.value);
    }
  }
}

}  // namespace
