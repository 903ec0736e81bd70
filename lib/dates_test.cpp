// Tests of the date and time texts at a fixed clock.
#include "lib/dates.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/seams.h"

namespace {

class ClockTest : public ::testing::Test {
 protected:
  // The default date lets the time tests pass only hour and minute; the last two time fields stay
  // constant because neither text shows them.
  void Fix(int hour, int minute, CalendarDate date = {1996, 3, 7}) {
    clock_.Set({hour, minute, 30, 50}, date);
  }
  // GoogleTest builds a new fixture for each test, so this start value is set up again every time.
  ScopedFixedClock clock_{{0, 0, 0, 0}, {1996, 3, 7}};
};

TEST_F(ClockTest, DateStringIsMonthDayYear) {
  struct {
    CalendarDate date;
    std::string text;
  } const cases[] = {
      {{1996, 3, 7}, "03/07/1996"},
      {{2024, 12, 31}, "12/31/2024"},
      {{2001, 10, 1}, "10/01/2001"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    Fix(9, 0, c.date);
    EXPECT_EQ(DateString(), c.text);
  }
}

// 12:15 and 13:00 lie on either side of the switch of suffix, and hour 0 shows that midnight is
// not turned into 12.
TEST_F(ClockTest, TimeStringUsesAUpToNoonAndPAfter) {
  struct {
    int hour, minute;
    std::string text;
  } const cases[] = {
      {0, 5, "0:05a"},   {0, 0, "0:00a"},    {9, 30, "9:30a"},
      {12, 0, "12:00a"}, {12, 15, "12:15a"}, {13, 0, "1:00p"},
      {13, 45, "1:45p"}, {23, 59, "11:59p"}, {10, 10, "10:10a"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    Fix(c.hour, c.minute);
    EXPECT_EQ(TimeString(), c.text);
  }
}

}  // namespace
