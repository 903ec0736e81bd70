// The two numbers the nightly program makes of CONFIG.DAT.
#include "nightly/settings.h"

#include <gtest/gtest.h>

#include <limits>

TEST(PenaltyNumber, StartsWithANumberAndSkipsTheRest) {
  struct Case {
    const char* line;
    bool ok;
    int32_t number;
  };
  // The refused rows give 0 only to fill the field. The two rows with 2147483648 differ in the
  // sign alone: it fits 32 bits only as a negative number.
  const Case cases[] = {
      {"358", true, 358},
      {"  0358 rest", true, 358},
      {"\t-4", true, -4},
      {"+9", true, 9},
      {"1x", true, 1},
      {"2147483647", true, 2147483647},
      {"-2147483648", true, std::numeric_limits<int32_t>::min()},
      {"2147483648", false, 0},
      {"99999999999999999999", false, 0},
      {"", false, 0},
      {"   ", false, 0},
      {"-", false, 0},
      {"x358", false, 0},
      {"Y", false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    // No case expects 12345, so a parser that reports success without storing a number fails the
    // check below.
    int32_t number = 12345;
    EXPECT_EQ(ParsePenaltyNumber(c.line, number), c.ok);
    if (c.ok) {
      EXPECT_EQ(number, c.number);
    }
  }
}

TEST(Threshold, DigitsOnlyAndBeyondTheRangeRefused) {
  constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
  struct Case {
    const char* line;
    int32_t threshold;
    const char* shown;
    bool in_range;
  };
  // Only digits count: "1.5 million" loses its point and gives 15, "-20" loses its sign. The last
  // three rows share kMax as threshold, so shown and in_range must tell the exact limit from what
  // lies beyond.
  const Case cases[] = {
      {"15,000,000", 15000000, "15000000", true},
      {"1.5 million", 15, "15", true},
      {"none", 0, "0", true},
      {"", 0, "0", true},
      {"-20", 20, "20", true},
      {"000,000,000,000,042", 42, "42", true},
      {"2,147,483,647", kMax, "2147483647", true},
      {"2,147,483,648", kMax, "2147483648", false},
      {"99,999,999,999", kMax, "99999999999", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    std::string shown;
    // This call fills shown, so it has to come before the check of the text.
    EXPECT_EQ(ThresholdFromText(c.line, shown), c.threshold);
    EXPECT_EQ(shown, c.shown);
    EXPECT_EQ(ThresholdInRange(c.line), c.in_range);
  }
}
