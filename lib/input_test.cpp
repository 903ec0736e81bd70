// Tests of key and line input with scripted keys: the returned text and
// every echoed byte.
#include "lib/input.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/terminal.h"
#include "tests/seams.h"

namespace {

class InputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ConSetBackground(0);
    ConSetTextColor(7);
  }
  // Starts a fresh recording with the given keys.
  void Script(const std::string& keys) {
    rec_ = ConRecording();
    rec_.keys = keys;
  }
  ConRecording rec_;
  ScopedConsoleRecording recording_{&rec_};
};

TEST_F(InputTest, GetKeyFromWaitsForAKeyOfTheSet) {
  struct {
    std::string keys;
    std::string script;
    uint8_t key;
    size_t used;
  } const cases[] = {
      {"YN", "aby", 'Y', 3},
      {"YN", "Nq", 'N', 1},
      {"\r", "x\n\r", '\r', 3},
      {"[{", "{", '{', 1},            // only a..z are upper-cased
      {"\x8E\x84", "\x84", 0x84, 1},  // accented letters stay as they are
      {"12", std::string{'\0', '2'}, '2', 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.script);
    Script(c.script);
    EXPECT_EQ(GetKeyFrom(c.keys), c.key);
    EXPECT_EQ(rec_.next_key, c.used);
    EXPECT_EQ(rec_.text, "");
  }
}

TEST(InputDeathTest, LowerCaseInTheSetIsNeverMatched) {
  EXPECT_EXIT(ExitOnStop([&] {
                ConRecording rec;
                rec.keys = "yY";
                ConRecordTo(&rec);
                GetKeyFrom("y");
              }),
              ::testing::ExitedWithCode(1), "");
}

TEST_F(InputTest, LineInputEditsALine) {
  const std::string long_initial(254, 'a');
  struct {
    std::string initial;
    int maximum;
    std::string script;
    std::string result;
    std::string echo;
    size_t used;
  } const cases[] = {
      // The maximum-th character ends the input without Enter.
      {"", 3, "abcZ", "abc", "abc\r\n", 3},
      // Backspace on an empty buffer writes nothing; Escape, Tab, 255 and
      // the zero of a function key are ignored, its second byte is typed.
      {"", 80, std::string("\b\x1b\t\xff\x00Hx\r", 8), "Hx", "Hx\r\n", 8},
      {"ab", 80, "\bc\r", "ac", "ab\b \bc\r\n", 3},
      {"", 80, "\r", "", "\r\n", 1},
      {"", 80, "a\x80\xfe\r", "a\x80\xfe", "a\x80\xfe\r\n", 4},
      // Longer than the maximum: nothing is cut, and only Enter or
      // Backspace down to the maximum ends it.
      {"abcd", 3, "e\r", "abcde", "abcde\r\n", 2},
      {"abcd", 3, "\bZ", "abc", "abcd\b \b\r\n", 1},
      // As long as the maximum: the first key is still read.
      {"abc", 3, "x\bQ", "abc", "abcx\b \b\r\n", 2},
      {"abc", 3, "\x1bQ", "abc", "abc\r\n", 1},
      // A text holds 255 characters; the one that does not fit is dropped
      // and not shown.
      {long_initial, 300, "bc\r", long_initial + "b", long_initial + "b\r\n",
       3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.script);
    Script(c.script);
    EXPECT_EQ(LineInput(c.initial, c.maximum), c.result);
    EXPECT_EQ(rec_.text, c.echo);
    EXPECT_EQ(rec_.next_key, c.used);
  }
}

TEST_F(InputTest, LineInputEchoesInTheColourInForce) {
  Script("x\b\r");
  ConSetTextColor(11);
  LineInput("a", 80);
  EXPECT_EQ(rec_.text, "ax\b \b\r\n");
  EXPECT_EQ(rec_.attrs, std::string(7, '\x0B'));
}

TEST_F(InputTest, NumberInputTakesDigitsOnly) {
  struct {
    int32_t initial;
    std::string script;
    int32_t result;
    std::string echo;
  } const cases[] = {
      {0, "\b5\r", 5, "0\b \b5\r\n"},
      {12, "a-+ 3\r", 123, "123\r\n"},
      {5, "\r", 5, "5\r\n"},
      {-7, "\b\b\b\r", 0, "-7\b \b\b \b\r\n"},
      {-7, "\b\r", 0, "-7\b \b\r\n"},
      {-12, "\b3\r", -13, "-12\b \b3\r\n"},
      {0, "123456789\r", 123456789, "0123456789\r\n"},
      {0, "\b99999999999\r", 0, "0\b \b99999999999\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.script);
    Script(c.script);
    EXPECT_EQ(NumberInput(c.initial), c.result);
    EXPECT_EQ(rec_.text, c.echo);
    EXPECT_EQ(rec_.next_key, c.script.size());
  }
}

TEST(InputDeathTest, LineInputEndsWhenNoKeyCanCome) {
  EXPECT_EXIT(ExitOnStop([&] {
                ConRecording rec;
                rec.keys = "ab";
                ConRecordTo(&rec);
                LineInput("", 80);
              }),
              ::testing::ExitedWithCode(1), "");
}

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
    uint8_t key;
    {
      ScopedConsoleRecording recorded(&recording);
      key = GetCommandKey("ABCDEX><\x1B");
    }
    EXPECT_EQ(key, static_cast<uint8_t>(c.expected));
    EXPECT_EQ(recording.next_key, c.keys.size()) << "all keys read";
    EXPECT_EQ(recording.text, "") << "nothing echoed";
  }
}

}  // namespace
