// Tests of numbers as decimal text and back.
#include "lib/numbers.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Checks the conversions at the ends of the signed 32-bit range and on malformed text, which
// StrToInt answers with 0 and IsExperienceText with false.
TEST(Numbers, IntToStr) {
  EXPECT_EQ(IntToStr(0), "0");
  EXPECT_EQ(IntToStr(42), "42");
  EXPECT_EQ(IntToStr(-1), "-1");
  EXPECT_EQ(IntToStr(2147483647), "2147483647");
  EXPECT_EQ(IntToStr(INT32_MIN), "-2147483648");
}

// Blanks are skipped only in front: " 42" gives 42, while "42 " meets its blank in the digit loop
// and gives 0. The long row of nines is refused as soon as the value passes 2147483648, long
// before the 64-bit sum could overflow.
TEST(Numbers, StrToIntAnswersZeroForAnythingButANumber) {
  struct {
    std::string text;
    int32_t value;
  } const cases[] = {
      {"42", 42},
      {" 42", 42},
      {"   -5", -5},
      {"-7", -7},
      {"+7", 7},
      {"0042", 42},
      {"2147483647", 2147483647},
      {"-2147483648", INT32_MIN},
      {"15,000,000", 0},
      {"42 ", 0},
      {"4a", 0},
      {"- 5", 0},
      {"--5", 0},
      {"", 0},
      {"   ", 0},
      {"-", 0},
      {"+", 0},
      {"2147483648", 0},
      {"-2147483649", 0},
      {"99999999999999999999999", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(StrToInt(c.text), c.value);
  }
}

// The bound is on the value of all the digits together, so leading zeros cost nothing and
// 0002147483647 still fits. A sign is refused even before a small number, and a tab does not count
// as a blank.
TEST(Numbers, ExperienceTextIsDigitsInGroupsWithin32Bits) {
  for (const char* fits : {"", "15,000,000", "15.000.000", "15 000 000", "0",
                           "2,147,483,647", "0002147483647"}) {
    EXPECT_TRUE(IsExperienceText(fits)) << fits;
  }
  for (const char* refused : {"15M", "ten", "-5", "+5", "2,147,483,648",
                              "99999999999999999999", "1\t000"}) {
    EXPECT_FALSE(IsExperienceText(refused)) << refused;
  }
}

}  // namespace
