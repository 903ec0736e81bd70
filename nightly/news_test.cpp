// The penalty stories and the news file they go into: which digits have a
// story, the name in it, both wordings and the And form, and the entry
// written only where LORD runs its daily maintenance.
#include "nightly/news.h"

#include <gtest/gtest.h>

#include <cctype>
#include <set>
#include <string>

#include "nightly/nightly_state.h"
#include "platform/terminal.h"
#include "tests/seams.h"
#include "tests/test_support.h"

namespace {

// The words of a story, lower case, for its pronouns.
std::set<std::string> Words(const std::string& text) {
  std::set<std::string> words;
  std::string word;
  for (char c : text + " ") {
    if (std::isalpha(static_cast<unsigned char>(c))) {
      word += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    } else if (!word.empty()) {
      words.insert(word);
      word.clear();
    }
  }
  return words;
}

bool HasAny(const std::set<std::string>& words,
            std::initializer_list<const char*> of) {
  for (const char* w : of) {
    if (words.count(w) != 0) return true;
  }
  return false;
}

TEST(NewsStory, EachDigitItsStoryInBothWordingsAndTheAndForm) {
  const std::string name = "`%Old Gus";
  struct Case {
    char digit;
    bool and_flag;
    const char* opening;  // "" for a digit without a story
    bool named;           // the entry's Name is in the story
    bool gendered;        // she and he get different wordings
  } const cases[] = {
      {'1', false, "`0`%Old Gus `2has mysteriously", true, true},
      {'1', true, "`0`%Old Gus `2has mysteriously", true, true},
      {'2', false, "`2It appears that `0`%Old Gus `2had an incredibly", true,
       true},
      {'3', false, "`2It seems that `0`%Old Gus `2woke up", true, false},
      {'3', true, "`2It seems that `0`%Old Gus `2woke up", true, false},
      {'4', false, "`0`%Old Gus `2can't seem to defend", true, true},
      {'4', true, "`2And, on top of that, ", false, true},
      {'5', false, "", false, false},
      {'5', true, "", false, false},
      {'6', false, "`2Have `@Demons `2hit our village", true, false},
      {'6', true, "`2Not to mention that ", false, true},
      {'7', false, "", false, false},
      {'8', false, "`2Have `6Sprites `2hit our village", true, false},
      {'8', true, "`2Not to mention that ", false, true},
      {'9', false, "`2It appears that `0`%Old Gus `2had just a little", true,
       true},
      {'9', true, "`2It appears that `0`%Old Gus `2had just a little", true,
       true},
      {'0', false, "", false, false},
      {'x', false, "", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(1, c.digit) + (c.and_flag ? " And" : ""));
    const std::string she = NewsStory(c.digit, name, true, c.and_flag);
    const std::string he = NewsStory(c.digit, name, false, c.and_flag);
    if (*c.opening == '\0') {
      EXPECT_EQ(she, "");
      EXPECT_EQ(he, "");
      continue;
    }
    EXPECT_TRUE(she.starts_with(c.opening)) << she;
    EXPECT_TRUE(he.starts_with(c.opening)) << he;
    EXPECT_EQ(she.find(name) != std::string::npos, c.named) << she;
    EXPECT_EQ(he.find(name) != std::string::npos, c.named) << he;
    if (!c.gendered) {
      EXPECT_EQ(she, he);
      continue;
    }
    EXPECT_TRUE(HasAny(Words(she), {"she", "her", "herself"})) << she;
    EXPECT_FALSE(HasAny(Words(she), {"he", "his", "him", "himself"})) << she;
    EXPECT_TRUE(HasAny(Words(he), {"he", "his", "him", "himself"})) << he;
    EXPECT_FALSE(HasAny(Words(he), {"she", "her", "herself"})) << he;
  }
}

// The news entry: header, the story wrapped at 71 columns behind two
// blanks, footer; only when LORD's directory has a MAINT.BAT.
TEST(NewsFile, EntryIsWrittenOnlyWhereLordRunsItsMaintenance) {
  const std::string story =
      "`2It seems that `0Gus `2woke up this morning, considerably weaker!  "
      "Apparently that much power isn't good for the muscles!";
  const std::string entry = DosLines(
      {"`.                         `#Vigilorn `%Message",
       // The break is the last blank within 71 columns, the second of the
       // two: the first stays behind "weaker!".
       "  `2It seems that `0Gus `2woke up this morning, considerably weaker! ",
       "  Apparently that much power isn't good for the muscles!",
       "`.                                `2-`0=`2-`0=`2-`0=`2-"});
  for (bool maint : {false, true}) {
    SCOPED_TRACE(maint ? "MAINT.BAT" : "no MAINT.BAT");
    ScopedTempDir lord;
    if (maint) WriteBytes(lord.File("MAINT.BAT"), "@echo off\r\n");
    WriteBytes(lord.File("LOGNOW.TXT"), "`2Earlier news\r\n");
    ConRecording rec;
    ScopedConsoleRecording recorded(&rec);
    NightlyState night;
    night.Settings.LordPath = lord.path();
    OpenNews(night);
    EXPECT_EQ(TextIsOpen(night.Messages.News), maint);
    WriteNewsStory(night, story);
    CloseNews(night);
    EXPECT_EQ(ReadBytes(lord.File("LOGNOW.TXT")),
              "`2Earlier news\r\n" + (maint ? entry : ""));
    EXPECT_EQ(rec.text, "") << "nothing to tell";
  }
}

}  // namespace
