// vglinst as built, on a real terminal (tmux): the path question with its
// echo, the closing screen, and the message outside the Vigilorn directory,
// with their colours.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "tests/record_bytes.h"
#include "tests/term_harness.h"
#include "tests/test_support.h"

namespace {

std::string Vglinst() { return BinDir() + "/vglinst"; }

std::vector<int> Repeat(int colour, int count) {
  return std::vector<int>(count, colour);
}

std::vector<int> Join(std::vector<int> a, const std::vector<int>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

TEST(VglinstTerm, AsksForTheDirectoryAndSaysItIsInstalled) {
  ScopedTempDir dir;
  WriteBytes(dir.File("VIGILORN.DAT"), OldEntryBytes("Alice", Countdown{}));
  WriteBytes(dir.File("CONFIG.DAT"),
             DosLines({"C:\\LORD", "1", "B", "S", "Y", "", "15,000,000"}));
  mkdir(dir.File("C:").c_str(), 0755);
  mkdir(dir.File("C:/LORD").c_str(), 0755);
  WriteBytes(dir.File("C:/LORD/PLAYER.DAT"), PlayerNameBytes("Alice", "Al"));
  WriteBytes(dir.File("C:/LORD/MAINT.BAT"), "");

  TermSession term(Vglinst(), {}, dir.path());
  ASSERT_TRUE(term.WaitForText("-->"));
  Screen s = term.Capture();
  EXPECT_EQ(s.Text(),
            "Now Updating CONFIG.DAT....\n"
            "Enter The Path To VIGILORN.EXE -->");
  // "Now Updating CONFIG.DAT." in light cyan, cyan and light blue.
  EXPECT_EQ(s.Foregrounds(0, 0, 27),
            (std::vector<int>{11, 3,  3,  3,  11, 3, 3,  3,  3,  3, 3, 3, 3, 11,
                              11, 11, 11, 11, 11, 9, 11, 11, 11, 9, 9, 9, 9}));
  // Capitals light green, small letters green, signs white.
  EXPECT_EQ(s.Foregrounds(1, 0, 35),
            (std::vector<int>{10, 2,  2,  2,  2,  2,  10, 2,  2,  2,  10, 2,
                              2,  2,  2,  10, 2,  2,  10, 10, 10, 10, 10, 10,
                              10, 10, 15, 10, 10, 10, 10, 15, 15, 15, 15}));
  EXPECT_EQ(s.cursor_row, 1);
  EXPECT_EQ(s.cursor_col, 35);

  term.Type("c:\\doors\\vgl\\");
  ASSERT_TRUE(term.WaitForText("--> c:\\doors\\vgl\\"));
  s = term.Capture();
  EXPECT_EQ(s.Foregrounds(1, 35, 13), Repeat(15, 13));
  EXPECT_EQ(s.cursor_col, 48);

  term.Type("\r");
  ASSERT_TRUE(term.WaitForExit());
  EXPECT_EQ(term.exit_code(), 0);
  s = term.Capture();
  EXPECT_EQ(s.Text(),
            "Vigilorn 3.0 Is Now Installed.\n"
            "Run VGLSETUP.EXE To See The New Options!");
  // Five bands: dim, bright, white, bright, dim.
  EXPECT_EQ(s.Foregrounds(0, 0, 30),
            Join(Join(Join(Join(Repeat(5, 6), Repeat(13, 6)), Repeat(15, 6)),
                      Repeat(13, 6)),
                 Repeat(5, 6)));
  EXPECT_EQ(s.Foregrounds(1, 0, 40),
            Join(Join(Join(Join(Repeat(2, 8), Repeat(10, 8)), Repeat(15, 8)),
                      Repeat(10, 8)),
                 Repeat(2, 8)));
  EXPECT_EQ(s.cursor_row, 3);
  EXPECT_EQ(s.cursor_col, 0);

  EXPECT_EQ(ReadBytes(dir.File("CONFIG.DAT")),
            DosLines({"C:\\LORD", "1", "B", "S", "Y", "", "15,000,000", "N",
                      "Y", "C:\\DOORS\\VGL"}));
  EXPECT_EQ(ReadBytes(dir.File("C:/LORD/MAINT.BAT")),
            DosLines({"C:", "CD C:\\DOORS\\VGL", "VIGILORN.EXE",
                      "C:", "CD C:\\LORD"}));
}

// The screen's one line, then (the terminal being standard error too) the
// problem's line for a log, written once the screen is done.
TEST(VglinstTerm, OutsideItsDirectoryShowsOneLine) {
  ScopedTempDir dir;
  WriteBytes(dir.File("VIGILORN.DAT"), "");
  TermSession term(Vglinst(), {}, dir.path());
  ASSERT_TRUE(term.WaitForExit());
  EXPECT_EQ(term.exit_code(), 1);
  Screen s = term.Capture();
  EXPECT_EQ(s.Text(),
            "This MUST Be Run From Your Vigilorn Directory!\n"
            "vglinst: VIGILORN.DAT and CONFIG.DAT are not both in " +
                dir.path() +
                ": start\nvglinst from the Vigilorn directory; "
                "nothing was changed");
  // Capitals light magenta, small letters magenta, the "!" white.
  EXPECT_EQ(
      s.Foregrounds(0, 0, 14),
      (std::vector<int>{13, 5, 5, 5, 5, 13, 13, 13, 13, 13, 13, 5, 5, 13}));
  EXPECT_EQ(s.At(0, 45).fg, 15);
  EXPECT_EQ(s.At(1, 0).fg, 7);  // the line for a log in the default colour
  EXPECT_EQ(s.cursor_row, 3);
}

}  // namespace
