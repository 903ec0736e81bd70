// Tests of the text helpers: key and line input with scripted keys (the
// returned text and every echoed byte), conversions, date and time, the file
// test and the paragraph writer.
#include "lib/text.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/errors.h"
#include "platform/random.h"
#include "platform/terminal.h"
#include "tests/test_support.h"

namespace {

class InputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ConRecordTo(&rec_);
    ConSetBackground(0);
    ConSetTextColor(7);
  }
  void TearDown() override { ConRecordTo(nullptr); }
  // Starts a fresh recording with the given keys.
  void Script(const std::string& keys) {
    rec_ = ConRecording();
    rec_.keys = keys;
  }
  ConRecording rec_;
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
  EXPECT_EXIT(
      {
        ConRecording rec;
        rec.keys = "yY";
        ConRecordTo(&rec);
        GetKeyFrom("y");
      },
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
  EXPECT_EXIT(
      {
        ConRecording rec;
        rec.keys = "ab";
        ConRecordTo(&rec);
        LineInput("", 80);
      },
      ::testing::ExitedWithCode(1), "");
}

TEST(Text, IntToStr) {
  EXPECT_EQ(IntToStr(0), "0");
  EXPECT_EQ(IntToStr(42), "42");
  EXPECT_EQ(IntToStr(-1), "-1");
  EXPECT_EQ(IntToStr(2147483647), "2147483647");
  EXPECT_EQ(IntToStr(INT32_MIN), "-2147483648");
}

TEST(Text, StrToIntAnswersZeroForAnythingButANumber) {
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

class ClockTest : public ::testing::Test {
 protected:
  void TearDown() override { SetFixedClock(nullptr, nullptr); }
  void Fix(int hour, int minute, CalendarDate date = {1996, 3, 7}) {
    time_ = {hour, minute, 30, 50};
    date_ = date;
    SetFixedClock(&time_, &date_);
  }
  ClockTime time_{};
  CalendarDate date_{};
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

TEST(Text, RandomUpToDrawsOneToN) {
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

TEST(Text, ToggleGivesTheOppositeFlag) {
  EXPECT_EQ(Toggle(1), 0);
  EXPECT_EQ(Toggle(0), 1);
  EXPECT_EQ(Toggle(2), 1);
  EXPECT_EQ(Toggle(255), 1);
}

TEST(Text, FileExistsOnlyForReadableFiles) {
  ScopedTempDir dir;
  WriteBytes(dir.File("player.dat"), "x");
  MakeDir(dir.File("SUB"), 0755);
  EXPECT_TRUE(FileExists(dir.path() + "\\player.dat"));
  EXPECT_TRUE(FileExists(dir.path() + "\\PLAYER.DAT"));
  EXPECT_FALSE(FileExists(dir.path() + "\\MISSING.DAT"));
  EXPECT_FALSE(FileExists(dir.path() + "\\SUB"));
  EXPECT_FALSE(FileExists(dir.path() + "\\NODIR\\PLAYER.DAT"));
  EXPECT_FALSE(FileExists(""));
  if (!RunningAsRoot()) {  // root reads whatever the permissions say
    WriteBytes(dir.File("LOCKED.DAT"), "x");
    SetMode(dir.File("LOCKED.DAT"), 0);
    EXPECT_FALSE(FileExists(dir.path() + "\\LOCKED.DAT"));
  }
}

TEST(Text, WriteWrappedIndentsAndWrapsAtSpaces) {
  struct {
    std::string text;
    int width;
    std::vector<std::string> lines;
  } const cases[] = {
      {"aaa bbb ccc ddd", 10, {"  aaa bbb", "  ccc ddd"}},
      {"", 71, {"  "}},
      {"short", 71, {"  short"}},
      {"abcd ", 5, {"  abcd "}},  // width long, ending in a space: whole
      {"ab cd", 5, {"  ab", "  cd"}},
      {"The quick brown fox jumps over the lazy dog",
       20,
       {"  The quick brown fox", "  jumps over the lazy", "  dog"}},
      {"aaa  bbb", 4, {"  aaa", "  ", "  bbb"}},
      // Words without a space within the width are broken, never lost.
      {"abcdefghijkl", 5, {"  abcde", "  fghij", "  kl"}},
      {"abcdefghij", 5, {"  abcde", "  fghij"}},
      {"ab abcdefghij", 5, {"  ab", "  abcde", "  fghij"}},
      {"abcde", 5, {"  abcde"}},
  };
  ScopedTempDir dir;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    TextFile file;
    ASSERT_EQ(TextOpen(file, dir.path() + "\\NEWS.TXT", TextMode::kCreate), 0);
    EXPECT_EQ(WriteWrapped(file, c.text, c.width), 0);
    ASSERT_EQ(TextClose(file), 0);
    EXPECT_EQ(ReadBytes(dir.File("NEWS.TXT")), DosLines(c.lines));
  }
}

TEST(Text, WriteWrappedReportsTheFirstFailedWrite) {
  TextFile closed;  // never opened
  EXPECT_EQ(WriteWrapped(closed, "aaa bbb ccc", 5), kDosFileNotOpen);
  ScopedTempDir dir;
  WriteBytes(dir.File("NEWS.TXT"), "old\r\n");
  TextFile input;
  ASSERT_EQ(TextOpen(input, dir.path() + "\\NEWS.TXT", TextMode::kRead), 0);
  EXPECT_EQ(WriteWrapped(input, "aaa bbb ccc", 5), kDosNotOpenForOutput);
  TextClose(input);
  EXPECT_EQ(ReadBytes(dir.File("NEWS.TXT")), "old\r\n");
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
    ConRecordTo(&recording);
    uint8_t key = GetCommandKey("ABCDEX><\x1B");
    ConRecordTo(nullptr);
    EXPECT_EQ(key, static_cast<uint8_t>(c.expected));
    EXPECT_EQ(recording.next_key, c.keys.size()) << "all keys read";
    EXPECT_EQ(recording.text, "") << "nothing echoed";
  }
}

}  // namespace
