// Tests of the yes/no flag.
#include "lib/flag.h"

#include <gtest/gtest.h>

namespace {

TEST(Flag, ToggleGivesTheOppositeFlag) {
  EXPECT_EQ(Toggle(1), 0);
  EXPECT_EQ(Toggle(0), 1);
  EXPECT_EQ(Toggle(2), 1);
  EXPECT_EQ(Toggle(255), 1);
}

}  // namespace
