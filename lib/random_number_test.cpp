// Tests of the random whole number from 1 to n.
#include "lib/random_number.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "platform/random.h"

namespace {

// Seeds the generator twice with the same number, so that RandomUpTo can be held against
// RandomBelow's own draws: one draw for each call, moved up by one.
TEST(RandomNumber, RandomUpToDrawsOneToN) {
  SeedRandom(12345);
  std::vector<int> below;
  for (int i = 0; i < 200; ++i) below.push_back(RandomBelow(6));
  SeedRandom(12345);
  std::set<int> seen;
  for (int i = 0; i < 200; ++i) {
    int value = RandomUpTo(6);
    EXPECT_EQ(value, below[i] + 1);
    seen.insert(value);
  }
  EXPECT_EQ(seen, (std::set<int>{1, 2, 3, 4, 5, 6}));
  for (int i = 0; i < 50; ++i) EXPECT_EQ(RandomUpTo(1), 1);
  EXPECT_EQ(RandomUpTo(0), 1);
}

}  // namespace
