// Tests of cutting and upper-casing texts.
#include "lib/text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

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

}  // namespace
