// Tests of cutting and upper-casing texts.
#include "lib/text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Feeds the text helpers values at the edges of their ranges: the characters next to a and z,
// lengths at and above 255, and control codes beside printable ones.
TEST(Text, UpperCaseChangesOnlyAToZ) {
  EXPECT_EQ(UpperCase("abc xyz"), "ABC XYZ");
  EXPECT_EQ(UpperCase("a{z`@Q1"), "A{Z`@Q1");
  EXPECT_EQ(UpperCase("\x81\x84\x94"), "\x81\x84\x94");
  EXPECT_EQ(UpperCase(""), "");
}

TEST(Text, CutTextKeeps255Characters) {
  EXPECT_EQ(CutText(std::string(300, 'x')), std::string(255, 'x'));
  EXPECT_EQ(CutText(std::string(255, 'y')), std::string(255, 'y'));
  EXPECT_EQ(CutText("ab"), "ab");
}

// Replacement goes byte by byte, so a CR LF pair gives two question marks. The row with the zero
// byte passes its length of 3, since the string would otherwise end at that byte.
TEST(Text, ControlCharactersBecomeQuestionMarks) {
  struct Case {
    std::string in, out;
  } cases[] = {
      {"Bob", "Bob"},
      {"`0Bob `2the `@Red", "`0Bob `2the `@Red"},
      {"Bob\r\n`.  Forged news", "Bob??`.  Forged news"},
      {std::string("A\0B", 3), "A?B"},
      {"\x1b[2J\a\x7f\x1f", "?[2J???"},
      {" ~\x80\x9d\xff", " ~\x80\x9d\xff"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in);
    EXPECT_EQ(ControlsAsQuestionMarks(c.in), c.out);
  }
}

}  // namespace
