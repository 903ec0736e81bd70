// The terminal conventions every program keeps on a real terminal: NO_COLOR
// drops the colours but keeps the screen, TERM=dumb gets plain text, and a
// terminal smaller than 80 x 24 is told once before the first screen.
#include <gtest/gtest.h>

#include "tests/nightly_support.h"
#include "tests/term_harness.h"

namespace {

std::string Editor() { return BinDir() + "/vgledit"; }

// Every cell of the screen's text in the default colour.
bool AllDefaultColour(const Screen& s) {
  for (const auto& row : s.rows) {
    for (const ScreenCell& cell : row) {
      if (cell.ch != " " && (cell.fg != 7 || cell.bg != 0)) return false;
    }
  }
  return true;
}

}  // namespace

TEST(TerminalConventions, NoColorKeepsTheScreenWithoutColours) {
  ScopedTempDir dir;
  TermSession term(Editor(), {}, dir.path(), {{"NO_COLOR", "1"}});
  ASSERT_TRUE(term.WaitForText("< EnTeR >"));
  Screen s = term.Capture();
  // The screen was cleared and drawn from the top, in one colour.
  EXPECT_EQ(s.RowText(0),
            "VGLEdit Was Unable To Find \"VIGILORN.DAT.\"  This Means One Of "
            "The Following:");
  EXPECT_TRUE(AllDefaultColour(s));
  term.Type("\r");
  ASSERT_TRUE(term.WaitForExit());
}

TEST(TerminalConventions, AnEmptyNoColorIsNoRequest) {
  ScopedTempDir dir;
  TermSession term(Editor(), {}, dir.path(), {{"NO_COLOR", ""}});
  ASSERT_TRUE(term.WaitForText("< EnTeR >"));
  EXPECT_EQ(term.Capture().At(0, 0).fg, 12);
  term.Type("\r");
  ASSERT_TRUE(term.WaitForExit());
}

TEST(TerminalConventions, DumbTerminalGetsPlainText) {
  NightlyDirs d;
  d.WriteConfig({});
  d.WritePlayers({MakePlayer("Gus", "Gus Real", 12, 20000000, 50)});
  // tmux sets its own TERM for the pane; env puts "dumb" in its place.
  TermSession term("/usr/bin/env", {"TERM=dumb", BinDir() + "/vigilorn"},
                   d.system);
  ASSERT_TRUE(term.WaitForExit());
  Screen s = term.Capture();
  // No clear, no colours: the title block from the first row, as in a file.
  EXPECT_EQ(s.RowText(4), "                  Vigilorn Version 3.0");
  EXPECT_EQ(s.RowText(7),
            "Now Warning Player 0, Gus. (7 Days Before Being Penalized!)");
  EXPECT_TRUE(AllDefaultColour(s));
}

TEST(TerminalConventions, ASmallTerminalIsToldOnceThenTheProgramGoesOn) {
  ScopedTempDir dir;
  TermSession term(Editor(), {}, dir.path(), {}, 60, 20);
  ASSERT_TRUE(term.WaitForText("Press a key."));
  Screen s = term.Capture();
  EXPECT_EQ(s.Text(), "Terminal 60x20; the screens need 80x24. Press a key.");
  EXPECT_EQ(s.At(0, 0).fg, 14);
  term.Type(" ");
  ASSERT_TRUE(term.WaitForText("< EnTeR >"));
  term.Type("\r");
  ASSERT_TRUE(term.WaitForExit());
  EXPECT_EQ(term.exit_code(), 1);
}

TEST(TerminalConventions, EightyByTwentyFourIsEnough) {
  ScopedTempDir dir;
  TermSession term(Editor(), {}, dir.path(), {}, 80, 24);
  ASSERT_TRUE(term.WaitForText("< EnTeR >"));
  EXPECT_EQ(term.Capture().Text().find("Terminal 80x24"), std::string::npos);
  term.Type("\r");
  ASSERT_TRUE(term.WaitForExit());
}
