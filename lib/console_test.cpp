// Tests of the coloured writers against the recording console: the bytes
// written and the attribute of every one of them.
#include "lib/console.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/terminal.h"
#include "tests/console_capture.h"
#include "tests/seams.h"

namespace {

class ConsoleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ConSetBackground(0);
    ConSetTextColor(7);
  }

  // One hex digit per written byte (ColourDigits).
  std::string Colours() const { return ColourDigits(rec_.attrs); }
  // Two hex digits per written byte: the whole attribute.
  std::string Attributes() const {
    std::string out;
    for (char a : rec_.attrs) {
      char pair[3];
      std::snprintf(pair, sizeof pair, "%02X", static_cast<uint8_t>(a));
      out += pair;
    }
    return out;
  }

  ConRecording rec_;
  ScopedConsoleRecording recording_{&rec_};
};

struct WriterCase {
  std::string text;
  int colour;
  std::string written;
  std::string colours;
};

TEST_F(ConsoleTest, ColorWriteSetsTheColourAndLnEndsTheLineInIt) {
  ColorWrite("ab", 12);
  ColorWriteLn("c", 3);
  EXPECT_EQ(rec_.text, "abc\r\n");
  EXPECT_EQ(Colours(), "CC333");
}

TEST_F(ConsoleTest, ClassWriteColoursEachCharacterByItsClass) {
  const WriterCase cases[] = {
      {"Now Updating.", 12, "Now Updating.", "C444C4444444F"},
      {"AZ09az.", 10, "AZ09az.", "AAAA22F"},
      {"a\235b", 10, "a\235b", "2F2"},  // the yen sign 0x9D is punctuation
      {"`\"'<>,.][:;\\/?=-_+!@#$%^&*()\x9D", 10,
       "`\"'<>,.][:;\\/?=-_+!@#$%^&*()\x9D", std::string(29, 'F')},
      // Characters of no class keep the colour in force: here the 7 set
      // before the writer, then the 15 of the full stop.
      {" {}|~\x01\x80\xFF.{", 10, " {}|~\x01\x80\xFF.{", "77777777FF"},
      {"", 12, "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    rec_ = ConRecording();
    ConSetTextColor(7);
    ClassWrite(c.text, c.colour);
    EXPECT_EQ(rec_.text, c.written);
    EXPECT_EQ(Colours(), c.colours);
  }
}

TEST_F(ConsoleTest, EmptyClassWriteChangesNoColour) {
  ConSetTextColor(3);
  ClassWrite("", 12);
  ConWriteChar('x');
  EXPECT_EQ(Colours(), "3");
}

TEST_F(ConsoleTest, LeadingSpaceKeepsThePreviousOutputsColour) {
  ColorWrite("x", 3);
  ClassWriteLn(" a", 10);
  EXPECT_EQ(rec_.text, "x a\r\n");
  EXPECT_EQ(Colours(), "33222");
}

TEST_F(ConsoleTest, LetterClassWriteShowsDigitsWhite) {
  LetterClassWrite("A1a.5", 10);
  EXPECT_EQ(Colours(), "AF2FF");
  LetterClassWriteLn("B", 12);
  EXPECT_EQ(rec_.text, "A1a.5B\r\n");
  EXPECT_EQ(Colours(), "AF2FFCCC");
}

TEST_F(ConsoleTest, DualClassWriteUsesTheSignColourForSignsAndDigits) {
  DualClassWrite("<A> ", 13, 10);
  EXPECT_EQ(Colours(), "ADAA");
  DualClassWriteLn("b7Q", 13, 11);
  EXPECT_EQ(rec_.text, "<A> b7Q\r\n");
  EXPECT_EQ(Colours(), "ADAA5BDDD");
}

TEST_F(ConsoleTest, ColourBelowEightBecomesBlinkingModulo256) {
  // Base 4: lower case gets -4, that is 252: foreground 12 with blink.
  ConSetBackground(1);
  ClassWrite("aA", 4);
  ASSERT_EQ(rec_.attrs.size(), 2u);
  EXPECT_EQ(static_cast<uint8_t>(rec_.attrs[0]), 0x80 | 0x10 | 12);
  EXPECT_EQ(static_cast<uint8_t>(rec_.attrs[1]), 0x10 | 4);
  // BandWrite's dim colour of 3 is -5, that is 251: foreground 11, blink.
  rec_ = ConRecording();
  ConSetBackground(0);
  BandWrite("abcde", 3);
  EXPECT_EQ(Attributes(), "8B030F038B");
}

TEST_F(ConsoleTest, BandWriteShadesFiveBands) {
  const WriterCase cases[] = {
      {"abcdefghijklmnopqrstuvw", 13, "abcdefghijklmnopqrstuvw",
       "5555DDDDFFFFDDDD5555555"},
      {"abcd", 13, "abcd", "5555"},
      {"abcde", 13, "abcde", "5DFD5"},
      {"abcdefg", 13, "abcdefg", "5DFD555"},
      {"abcdefghij", 0, "abcdefghij", "8877FF7788"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    rec_ = ConRecording();
    BandWrite(c.text, c.colour);
    EXPECT_EQ(rec_.text, c.written);
    EXPECT_EQ(Colours(), c.colours);
  }
}

TEST_F(ConsoleTest, BandWriteOfEmptyTextLeavesTheDimColour) {
  BandWrite("", 13);
  ConWriteChar('x');
  BandWrite("", 0);
  ConWriteChar('y');
  BandWriteLn("ab", 12);
  EXPECT_EQ(rec_.text, "xyab\r\n");
  EXPECT_EQ(Colours(), "584444");
}

TEST_F(ConsoleTest, CodeWriteInterpretsBacktickCodes) {
  const WriterCase cases[] = {
      {"ab`2cd", 12, "abcd", "CC22"},
      {"ab`2", 12, "ab`2", "CCCC"},  // a code in last place is shown
      {"`2", 12, "`2", "CC"},
      {"`1`2x", 12, "`2x", "111"},  // the second code is shown
      {"`2`3", 12, "`3", "22"},     // not a code in last place either
      {"`2ab`3", 12, "ab`3", "22CC"},
      {"a`zb", 12, "a`zb", "CCCC"},
      {"ab`", 12, "ab`", "CCC"},
      {"`0x`%y`!z`@q`#r`$s`9t", 7, "xyzqrst", "AFBCDE9"},
      {"`a`Ab", 12, "`a`Ab", "CCCCC"},  // no case folding
      {"", 12, "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    rec_ = ConRecording();
    ConSetTextColor(7);
    CodeWrite(c.text, c.colour);
    EXPECT_EQ(rec_.text, c.written);
    EXPECT_EQ(Colours(), c.colours);
    // The same characters, as text without the colours (vgledit --plain).
    EXPECT_EQ(CodeText(c.text), c.written);
  }
}

TEST_F(ConsoleTest, CodeWriteLeavesTheBaseColourAfterEmptyText) {
  CodeWrite("", 12);
  ConWriteChar('x');
  EXPECT_EQ(Colours(), "C");
}

TEST_F(ConsoleTest, PipeWriteInterpretsPipeCodes) {
  const WriterCase cases[] = {
      {"|aHello", 0, "Hello", "AAAAA"},
      {"|0x", 0, "|0x", "FFF"},  // 0 is not a pipe code
      {"a|cb|Dd", 0, "abd", "FCD"},
      {"|1|2x", 0, "|2x", "111"},  // the character after a code is shown
      {"ab|", 0, "ab|", "FFF"},
      {"ab|9", 0, "ab", "FF"},  // a code in last place writes nothing
      {"|G|", 0, "|G|", "FFF"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    rec_ = ConRecording();
    ConSetTextColor(7);
    PipeWrite(c.text);
    EXPECT_EQ(rec_.text, c.written);
    EXPECT_EQ(Colours(), c.colours);
  }
}

TEST_F(ConsoleTest, PipeWriteSetsWhiteAtTheStart) {
  PipeWrite("");
  ConWriteChar('x');
  EXPECT_EQ(Colours(), "F");
}

TEST_F(ConsoleTest, EnterPromptShowsEnterInFiveColours) {
  EnterPrompt();
  EXPECT_EQ(rec_.text, "< EnTeR > ");
  EXPECT_EQ(Colours(), "FF9ABCDDFF");
}

TEST_F(ConsoleTest, HexCodeWriteSetsTextColourAndBackground) {
  const WriterCase cases[] = {
      {"@x0cHi", 0, "Hi", "0C0C"},
      {"@X0FHi", 0, "Hi", "0F0F"},
      {"@X4Ea", 0, "a", "4E"},
      {"@XCAa", 0, "a", "4A"},  // background 8..F acts as 0..7
      {"@X1F@X0Ea", 0, "a", "0E"},
      {"a@x0ab", 0, "ab", "070A"},
      {"@X0G", 0, "@X0G", "07070707"},
      {"@XG0", 0, "@XG0", "07070707"},
      {"@Y0F", 0, "@Y0F", "07070707"},
      {"ab@X", 0, "ab@X", "07070707"},
      {"@X0", 0, "@X0", "070707"},
      {"@@X0Fa", 0, "@a", "070F"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    rec_ = ConRecording();
    ConSetBackground(0);
    ConSetTextColor(7);
    HexCodeWrite(c.text);
    EXPECT_EQ(rec_.text, c.written);
    EXPECT_EQ(Attributes(), c.colours);
  }
}

TEST_F(ConsoleTest, HexCodeClearsBlinkAndLnEndsTheLine) {
  ConSetTextColor(140);  // blinking light red
  HexCodeWriteLn("a@X0Fb");
  EXPECT_EQ(rec_.text, "ab\r\n");
  EXPECT_EQ(Attributes(), "8C0F0F0F");
}

// The texts end inside a longer buffer, so a writer that looked past the end
// would find a character that completes a code.
TEST_F(ConsoleTest, CodeWritersNeverLookPastTheEnd) {
  const std::string buffer = "@X0F|9x`2x";
  HexCodeWrite(std::string_view(buffer).substr(0, 3));
  EXPECT_EQ(rec_.text, "@X0");
  EXPECT_EQ(Colours(), "777");
  rec_ = ConRecording();
  PipeWrite(std::string_view(buffer).substr(4, 2));
  EXPECT_EQ(rec_.text, "");
  PipeWrite(std::string_view(buffer).substr(3, 2));
  EXPECT_EQ(rec_.text, "F|");
  rec_ = ConRecording();
  CodeWrite(std::string_view(buffer).substr(7, 1), 12);
  EXPECT_EQ(rec_.text, "`");
  CodeWrite(std::string_view(buffer).substr(7, 2), 12);
  EXPECT_EQ(rec_.text, "``2");
  EXPECT_EQ(Colours(), "CCC");
}

TEST_F(ConsoleTest, WaitForEnterWaitsForEnterOnly) {
  rec_.keys = "xa \n\rq";
  WaitForEnter(false);
  EXPECT_EQ(rec_.text, "< EnTeR > ");
  EXPECT_EQ(rec_.next_key, 5u);
  EXPECT_EQ(rec_.clears, 0);
}

TEST_F(ConsoleTest, WaitForEnterClearsWhenAsked) {
  rec_.keys = "\r";
  WaitForEnter(true);
  EXPECT_EQ(rec_.clears, 1);
  EXPECT_EQ(rec_.text_at_clear, "< EnTeR > ");
}

TEST(ConsoleDeathTest, WaitForEnterEndsWhenNoKeyCanCome) {
  EXPECT_EXIT(ExitOnStop([&] {
                ConRecording rec;
                rec.keys = "xy";
                ConRecordTo(&rec);
                WaitForEnter(false);
              }),
              ::testing::ExitedWithCode(1), "");
}

TEST_F(ConsoleTest, CenterTextCentresIn80Columns) {
  struct {
    size_t length;
    size_t spaces;
  } const cases[] = {{0, 40}, {1, 39}, {34, 23}, {78, 1},
                     {79, 0}, {80, 0}, {81, 0},  {255, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.length);
    std::string text(c.length, 'x');
    EXPECT_EQ(CenterText(text), std::string(c.spaces, ' ') + text);
  }
  EXPECT_EQ(rec_.text, "");
}

}  // namespace
