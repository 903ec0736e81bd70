// Tests of the terminal harness on the demo program: what a real terminal
// shows of the library's writers (text, colours, a CP437 glyph), typed keys
// with Backspace, the Enter prompt, key codes, and the plain-text run.
#include <gtest/gtest.h>

#include <string>

#include "tests/term_harness.h"
#include "tests/test_support.h"

namespace {

std::string Demo() { return BinDir() + "/harness_demo"; }

}  // namespace

TEST(TermHarness, ShowsWritersColoursAndGlyphs) {
  ScopedTempDir dir;
  TermSession term(Demo(), {}, dir.path());
  ASSERT_TRUE(term.WaitForText("Name: "));
  Screen s = term.Capture();
  EXPECT_EQ(s.Text(),
            "Harness Demo 1.\n"
            "Code: green white\n"
            "Yen: \u00A5 Box: \u2554\u2550\u2557\n"
            "White on blue blink\n"
            "Name:");
  // ClassWrite with base 12: capitals and digits light red, lower red, the
  // space keeps the colour before it, the full stop white.
  EXPECT_EQ(
      s.Foregrounds(0, 0, 15),
      (std::vector<int>{12, 4, 4, 4, 4, 4, 4, 4, 12, 4, 4, 4, 4, 12, 15}));
  // CodeWrite: the base colour, then the codes' colours; codes not shown.
  EXPECT_EQ(s.At(1, 0).fg, 7);
  EXPECT_EQ(s.At(1, 6).fg, 2);
  EXPECT_EQ(s.At(1, 11).fg, 15);
  // The yen sign, a CP437 byte, shown as its Unicode character.
  EXPECT_EQ(s.At(2, 5).ch, "\u00A5");
  EXPECT_EQ(s.At(2, 5).fg, 14);
  // Background and blink.
  for (int c = 0; c < 13; ++c) {
    EXPECT_EQ(s.At(3, c).bg, 1) << c;
    EXPECT_EQ(s.At(3, c).fg, 15) << c;
    EXPECT_FALSE(s.At(3, c).blink) << c;
  }
  for (int c = 13; c < 19; ++c) {
    EXPECT_EQ(s.At(3, c).bg, 0) << c;
    EXPECT_EQ(s.At(3, c).fg, 12) << c;
    EXPECT_TRUE(s.At(3, c).blink) << c;
  }
  EXPECT_EQ(s.At(4, 0).fg, 10);
  EXPECT_EQ(s.cursor_row, 4);
  EXPECT_EQ(s.cursor_col, 6);
  // The cleared screen is light grey on black.
  EXPECT_EQ(s.At(20, 40).ch, " ");
  EXPECT_EQ(s.At(20, 40).fg, 7);
  EXPECT_EQ(s.At(20, 40).bg, 0);
}

TEST(TermHarness, TypedKeysBackspaceEnterPromptAndKeyCodes) {
  ScopedTempDir dir;
  TermSession term(Demo(), {}, dir.path());
  ASSERT_TRUE(term.WaitForText("Name: "));
  term.Type("abx");
  ASSERT_TRUE(term.WaitForText("Name: abx"));
  term.SendKey("BSpace");
  term.Type("c\r");
  ASSERT_TRUE(term.WaitForText("Typed: [abc]"));
  Screen s = term.Capture();
  EXPECT_EQ(s.RowText(4), "Name: abc");  // the x erased
  EXPECT_EQ(s.Foregrounds(4, 6, 3), (std::vector<int>{10, 10, 10}));
  EXPECT_EQ(s.RowText(6), "< EnTeR >");
  EXPECT_EQ(s.Foregrounds(6, 0, 10),
            (std::vector<int>{15, 15, 9, 10, 11, 12, 13, 13, 15, 15}));
  EXPECT_EQ(s.cursor_row, 6);
  EXPECT_EQ(s.cursor_col, 10);

  term.Type("x");  // not Enter: still waiting
  term.Type("\r");
  ASSERT_TRUE(term.WaitForText("Keys:"));
  term.SendKey("Up");
  ASSERT_TRUE(term.WaitForText("Keys: 0 72"));
  term.SendKey("F1");
  term.SendKey("Delete");
  ASSERT_TRUE(term.WaitForText("Keys: 0 72 0 59 0 83"));
  term.SendKey("Escape");
  ASSERT_TRUE(term.WaitForText("0 83 27"));
  term.SendKey("BSpace");
  term.Type(
      "\xC2\xA5"
      "q");  // the yen sign typed in UTF-8, then q
  ASSERT_TRUE(term.WaitForExit()) << term.Capture().Text();
  EXPECT_EQ(term.exit_code(), 0);
  s = term.Capture();
  EXPECT_EQ(s.RowText(7), "Keys: 0 72 0 59 0 83 27 8 157 113");
  EXPECT_EQ(s.RowText(8), "Bye.");
  EXPECT_EQ(s.At(8, 0).fg, 15);
}

TEST(TermHarness, CtrlCEndsTheProgram) {
  ScopedTempDir dir;
  TermSession term(Demo(), {}, dir.path());
  ASSERT_TRUE(term.WaitForText("Name: "));
  term.SendKey("C-c");
  ASSERT_TRUE(term.WaitForExit()) << term.Capture().Text();
  EXPECT_EQ(term.exit_code(), 128 + 2);
}

TEST(HarnessDemo, PlainTextWhenNotATerminal) {
  ScopedTempDir dir;
  ProgramResult r =
      RunProgram(Demo(), {}, dir.path(), std::string("abx\bc\r\r\0\x48q", 11));
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.out,
            "Harness Demo 1.\n"
            "Code: green white\n"
            "Yen: \u00A5 Box: \u2554\u2550\u2557\n"
            "White on blue blink\n"
            "Name: abx\b \bc\n"
            "Typed: [abc]\n"
            "< EnTeR > \n"
            "Keys: 0 72 113\n"
            "Bye.\n");
  EXPECT_EQ(r.err, "");
}

TEST(HarnessDemo, EndOfInputEndsAtOnce) {
  ScopedTempDir dir;
  ProgramResult r = RunProgram(Demo(), {}, dir.path(), "ab");
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_EQ(r.err, "harness_demo: Input ended: no more keys can be read.\n");
  EXPECT_EQ(r.out.substr(r.out.size() - 8), "Name: ab");
}

TEST(HarnessDemo, CommandLine) {
  ScopedTempDir dir;
  ProgramResult help = RunProgram(Demo(), {"--help"}, dir.path(), "");
  EXPECT_EQ(help.exit_code, 0);
  EXPECT_EQ(help.out,
            "harness_demo: shows a few coloured lines, reads a name, waits "
            "for Enter,\nthen shows the codes of the keys typed until q.\n");
  ProgramResult version = RunProgram(Demo(), {"--version"}, dir.path(), "");
  EXPECT_EQ(version.exit_code, 0);
  EXPECT_EQ(version.out, "Vigilorn 3.0\n");
  const struct {
    std::vector<std::string> args;
    std::string why;
  } wrong[] = {
      {{"-x"}, "invalid option -- 'x'"},
      {{"--bogus"}, "unrecognized option '--bogus'"},
      {{"run"}, "extra operand 'run'"},
  };
  for (const auto& w : wrong) {
    SCOPED_TRACE(w.why);
    ProgramResult bad = RunProgram(Demo(), w.args, dir.path(), "");
    EXPECT_EQ(bad.exit_code, 2);
    EXPECT_EQ(bad.out, "");
    EXPECT_EQ(bad.err, "harness_demo: " + w.why +
                           "\nTry 'harness_demo --help' for more "
                           "information.\n");
  }
}
