// Tests of the random generator, its script seam and the clock seam it is
// seeded from.
#include "platform/random.h"

#include <gtest/gtest.h>

#include <ctime>
#include <vector>

#include "platform/clock.h"
#include "platform/random_script.h"
#include "tests/seams.h"

namespace {
std::vector<int> Draws(int n, int count) {
  std::vector<int> v;
  for (int i = 0; i < count; ++i) v.push_back(RandomBelow(n));
  return v;
}
}  // namespace

TEST(RandomBelow, StaysInRangeAndReachesBothEnds) {
  SeedRandom(12345);
  for (int n : {1, 2, 3, 7, 11, 100, 1000, 65535}) {
    // Both start outside the legal draws, lo above and hi below, so the first draw replaces them.
    int lo = n, hi = -1;
    for (int i = 0; i < 20000; ++i) {
      int r = RandomBelow(n);
      ASSERT_GE(r, 0);
      ASSERT_LT(r, n);
      lo = std::min(lo, r);
      hi = std::max(hi, r);
    }
    // At n = 1000 each value is expected 20 times in 20000 draws, so both ends turn up; at 65535 a
    // given value is expected only 0.3 times, so coming within about 100 of each end is enough.
    if (n <= 1000) {
      EXPECT_EQ(lo, 0) << n;
      EXPECT_EQ(hi, n - 1) << n;
    } else {
      EXPECT_LT(lo, 100);
      EXPECT_GT(hi, 65435);
    }
  }
}

TEST(RandomBelow, EvenOverSmallRanges) {
  SeedRandom(1);
  for (int n : {2, 6, 11}) {
    std::vector<int> count(n, 0);
    // Each value is expected 6000 times whatever n is, so one pair of bounds, 400 either way,
    // serves all three ranges.
    const int draws = 6000 * n;
    for (int i = 0; i < draws; ++i) count[RandomBelow(n)]++;
    for (int c : count) {
      EXPECT_GT(c, 5600) << n;
      EXPECT_LT(c, 6400) << n;
    }
  }
}

TEST(RandomBelow, SameSeedSameDrawsAndZeroStillAdvances) {
  SeedRandom(777);
  std::vector<int> a = Draws(100, 50);
  SeedRandom(777);
  EXPECT_EQ(Draws(100, 50), a);
  SeedRandom(777);
  EXPECT_EQ(RandomBelow(0), 0);
  // The draw from 0 used up the first step, so 49 draws remain to match a from its second value
  // on.
  std::vector<int> after_zero = Draws(100, 49);
  EXPECT_EQ(after_zero, std::vector<int>(a.begin() + 1, a.end()));
  SeedRandom(778);
  EXPECT_NE(Draws(100, 50), a);
}

TEST(SeedFromClock, SeedIsTheTimeOfDayInHundredths) {
  ClockTime t = {13, 45, 7, 42};
  ScopedFixedClock clock(t);
  SeedFromClock();
  std::vector<int> from_clock = Draws(65535, 20);
  // 13:45:07.42 is 825 minutes, 49507 seconds, and so the seed 4950742.
  SeedRandom(((13 * 60 + 45) * 60 + 7) * 100 + 42);
  EXPECT_EQ(Draws(65535, 20), from_clock);
  SeedFromClock();  // the same hundredth: the same draws
  EXPECT_EQ(Draws(65535, 20), from_clock);
  t.hundredths = 43;
  clock.Set(t);
  SeedFromClock();
  EXPECT_NE(Draws(65535, 20), from_clock);
}

TEST(Clock, FixedUntilClearedThenTheHostsLocalTime) {
  ClockTime t = {23, 59, 58, 99};
  CalendarDate d = {1996, 3, 7};
  SetFixedClock(&t, &d);
  ClockTime ft = GetClockTime();
  CalendarDate fd = GetCalendarDate();
  EXPECT_EQ(ft.hour, 23);
  EXPECT_EQ(ft.hundredths, 99);
  EXPECT_EQ(fd.year, 1996);
  EXPECT_EQ(fd.month, 3);
  EXPECT_EQ(fd.day, 7);
  SetFixedClock(nullptr, nullptr);
  std::time_t now = std::time(nullptr);
  std::tm local = *std::localtime(&now);
  ClockTime rt = GetClockTime();
  CalendarDate rd = GetCalendarDate();
  // tm_year counts from 1900 and tm_mon from 0, hence the two additions.
  EXPECT_EQ(rd.year, local.tm_year + 1900);
  EXPECT_EQ(rd.month, local.tm_mon + 1);
  EXPECT_GE(rt.hour, 0);
  EXPECT_LE(rt.hour, 23);
  EXPECT_GE(rt.hundredths, 0);
  EXPECT_LE(rt.hundredths, 99);
  EXPECT_EQ(rt.hour, local.tm_hour);
}

TEST(RandomScript, DrawsComeFromTheScriptThenTheGeneratorAsBefore) {
  SeedRandom(99);
  std::vector<int> plain = Draws(100, 5);
  SeedRandom(99);
  RandomScript script;
  script.draws = {7, 0};
  ScriptRandom(&script);
  EXPECT_EQ(RandomBelow(10), 7);
  EXPECT_EQ(RandomBelow(3), 0);
  // The generator advanced under the script: the third draw is its third.
  std::vector<int> after = Draws(100, 3);
  // The generator keeps a bare pointer to this local script, so it must be detached before the
  // test returns.
  ScriptRandom(nullptr);
  EXPECT_EQ(after, std::vector<int>(plain.begin() + 2, plain.end()));
  EXPECT_EQ(script.ranges, (std::vector<int>{10, 3, 100, 100, 100}));
  // The three draws after the script ran out were noted in ranges but left next at the end of
  // draws.
  EXPECT_EQ(script.next, 2u);
}
