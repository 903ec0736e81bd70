// The nightly program's LORD mail: the notice line of every penalty digit in
// both forms, and the day count of the warning.
#include "nightly/mail.h"

#include <gtest/gtest.h>

#include <string>

#include "nightly/nightly_state.h"
#include "platform/terminal.h"
#include "tests/seams.h"
#include "tests/test_support.h"

namespace {

// Asks for both forms of each digit, so that a digit without an And form is seen to ignore the
// flag. The '0' and '-' cases are characters that a number's text can hold without naming a
// penalty; they must give an empty line.
TEST(PenaltyNotice, EachDigitsLineAndTheAndFormOfFourToEight) {
  struct Case {
    char digit;
    const char* plain;
    const char* after_and;  // with the And flag raised
  } const cases[] = {
      {'1', "`$      You have been completely reset to level one!",
       "`$      You have been completely reset to level one!"},
      {'2', "`$      You have been forced to kill the dragon!",
       "`$      You have been forced to kill the dragon!"},
      {'3', "`$      You have had your strength decreased",
       "`$      You have had your strength decreased"},
      {'4', "`$      You have had your defense decreased",
       "`0  And You have had your defense decreased"},
      {'5', "`$      Your weapon feels different",
       "`0  And Your weapon feels different"},
      {'6', "`$      You now have a lesser weapon",
       "`0  And You now have a lesser weapon"},
      {'7', "`$      Your armour feels different",
       "`0  And Your armour feels different"},
      {'8', "`$      You now have a lesser armour",
       "`0  And You now have a lesser armour"},
      {'9', "`$      Your level and stats have all been randomly changed!",
       "`$      Your level and stats have all been randomly changed!"},
      {'0', "", ""},
      {'-', "", ""},
  };
  for (const Case& c : cases) {
    // Names the digit in a failure, since the same two checks run for the whole table.
    SCOPED_TRACE(c.digit);
    EXPECT_EQ(PenaltyNoticeLine(c.digit, false), c.plain);
    EXPECT_EQ(PenaltyNoticeLine(c.digit, true), c.after_and);
  }
}

// The warning counts the days left, and 7 more while the grace period is
// still due; "day" for one.
TEST(WarningMail, DayCountFollowsTheGraceStillDue) {
  // The third case is the only one with the grace still due: 1 + 7 = 8 days, with the shorter
  // wording. The next two each take away one condition, the setting and then the grace not yet
  // given, and get the plain count. The last fixes the singular for 0.
  struct Case {
    int16_t days_left;
    const char* grace_setting;
    uint8_t tried, given;
    const char* line;
  } const cases[] = {
      {3, "Y", 0, 0,
       "`2  You now have `$3 `2playing days in which to attempt to kill the "
       "dragon."},
      {1, "Y", 0, 0,
       "`2  You now have `$1 `2playing day in which to attempt to kill the "
       "dragon."},
      {1, "Y", 1, 0,
       "`2  You now have `$8 `2playing days in which to kill the dragon."},
      {1, "N", 1, 0,
       "`2  You now have `$1 `2playing day in which to attempt to kill the "
       "dragon."},
      {2, "Y", 1, 1,
       "`2  You now have `$2 `2playing days in which to attempt to kill the "
       "dragon."},
      {0, "Y", 0, 0,
       "`2  You now have `$0 `2playing day in which to attempt to kill the "
       "dragon."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.days_left) + " " + c.grace_setting +
                 std::to_string(c.tried) + std::to_string(c.given));
    // A new directory for each case: the mail is appended to its file, so a shared one would still
    // hold the lines of earlier cases.
    ScopedTempDir lord;
    ConRecording rec;
    ScopedConsoleRecording recorded(&rec);
    // The night is left in its default state, not planning, so the mail goes straight to disk,
    // where it is read back below.
    NightlyState night;
    night.Settings.LordPath = lord.path();
    night.Settings.GracePeriod = c.grace_setting;
    // Player 4 makes the file name Mail4.DAT, which is read below.
    night.Hand.PlayerIndex = 4;
    PutInt16(night.Hand.Entry.Bytes, kDaysLeft, c.days_left);
    PutInt8(night.Hand.Entry.Bytes, kTriedDragon, c.tried);
    PutInt8(night.Hand.Entry.Bytes, kGraceGiven, c.given);
    WriteWarningMail(night);
    const std::string mail = ReadBytes(lord.File("Mail4.DAT"));
    // The line breaks on both sides make this a match of the whole line, with the empty line above
    // it, and not of a part of a longer one.
    EXPECT_NE(mail.find("\r\n\r\n" + std::string(c.line) + "\r\n"),
              std::string::npos)
        << mail;
    // The end of the file shows that the mail was written to its last line and closed, with the
    // empty line that parts it from the next message.
    EXPECT_TRUE(
        mail.ends_with("`#                                        "
                       "Vigilorn `@3.0\r\n\r\n"));
    // A failure to open or write the mail would be told, so an empty recording shows that none was
    // reported on the console.
    EXPECT_EQ(rec.text, "") << "nothing to tell";
  }
}

}  // namespace
