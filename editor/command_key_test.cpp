// The command key reader: letters in either case, and keys without a
// character dropped with their second code.
#include "editor/command_key.h"

#include <gtest/gtest.h>

#include "platform/terminal.h"

namespace {

TEST(CommandKey, DropsZeroAndItsCodeTogether) {
  struct Case {
    std::string keys;
    char expected;
  } cases[] = {
      {"a", 'A'},
      {"Q1>", '>'},
      {std::string("\0D", 2) + "b", 'B'},           // F10 is 0, 'D'
      {std::string("\0H\0K\0M", 6) + "<", '<'},     // Up, Left, Right
      {std::string("\0;\0S", 4) + "\x1B", '\x1B'},  // F1, Del, then ESC
      {std::string("\0\0", 2) + "e", 'E'},  // a second code of 0 as well
  };
  for (const Case& c : cases) {
    ConRecording recording;
    recording.keys = c.keys;
    ConRecordTo(&recording);
    uint8_t key = GetCommandKey("ABCDEX><\x1B");
    ConRecordTo(nullptr);
    EXPECT_EQ(key, static_cast<uint8_t>(c.expected));
    EXPECT_EQ(recording.next_key, c.keys.size()) << "all keys read";
    EXPECT_EQ(recording.text, "") << "nothing echoed";
  }
}

}  // namespace
