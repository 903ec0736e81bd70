// Tests of GetCommandKey: keys of the set upper-cased, everything else and
// the two codes of an arrow or function key passed over.
#include "setup/command_key.h"

#include <gtest/gtest.h>

#include <string>

#include "setup/setup_test_support.h"

namespace {

using CommandKey = SetupTest;

TEST_F(CommandKey, TakesTheFirstKeyOfTheSetAndIgnoresTheSecondCodes) {
  using namespace std::string_literals;
  struct {
    std::string script;
    uint8_t key;
    size_t used;
  } const cases[] = {
      {"s", 'S', 1},
      {"zZ9 \r\x1b"
       "A",
       'A', 7},
      {"\0H\0P\0K\0MQ"s, 'Q', 9},  // Up, Down, Left, Right
      {"\0S\0Q\0I\0;T"s, 'T', 9},  // Del, PgDn, PgUp, F1
      {"\0\0H"s, 'H', 3},          // a second code of 0 is still a code
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.script);
    Script(c.script);
    EXPECT_EQ(GetCommandKey("ABHPQST"), c.key);
    EXPECT_EQ(rec_.next_key, c.used);
    EXPECT_EQ(rec_.text, "");
  }
}

}  // namespace
