// Tests of the penalty rules: the exclusions of SelectPenalty, the digits of
// BuildPenaltyDigits and the loading steps of ApplyPenaltyDigit.
#include "setup/config_settings.h"

#include <gtest/gtest.h>

#include "tests/setup_support.h"

namespace {

using PenaltyRules = SetupTest;

// Selections as strings: one character per selection 1..9 (ResetUser,
// ForceKillDragon, RandomStats, then strength, defense, weapon strength,
// weapon, armour strength, armour); "-" is an empty selection.

TEST_F(PenaltyRules, YesSetsExactlyTheExcludedSelectionsToN) {
  // Starting from all "Y" shows which selections each answer clears.
  struct {
    int number;
    const char* after;
  } const cases[] = {
      {1, "YNNNNNNNN"}, {2, "NYNNNNNNN"}, {3, "NNYNNNNNN"},
      {4, "NNNYYYYYY"}, {5, "NNNYYYYYY"}, {6, "NNNYYYNYY"},
      {7, "NNNYYNYYY"}, {8, "NNNYYYYYN"}, {9, "NNNYYYYNY"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.number);
    SetSelections("YYYYYYYYY");
    SelectPenalty(settings_, c.number, "Y");
    EXPECT_EQ(Selections(), c.after);
  }
}

TEST_F(PenaltyRules, NoChangesOnlyItsOwnSelection) {
  for (int number = 1; number <= 9; ++number) {
    SCOPED_TRACE(number);
    SetSelections("YYYYYYYYY");
    SelectPenalty(settings_, number, "N");
    std::string want = "YYYYYYYYY";
    want[static_cast<size_t>(number - 1)] = 'N';
    EXPECT_EQ(Selections(), want);
  }
}

TEST_F(PenaltyRules, ExclusionsLeaveOtherEmptySelectionsEmpty) {
  SelectPenalty(settings_, 4, "Y");
  EXPECT_EQ(Selections(), "NNNY-----");
  SelectPenalty(settings_, 6, "Y");
  EXPECT_EQ(Selections(), "NNNY-YN--");
}

TEST_F(PenaltyRules, LaterAnswersReplaceEarlierExclusiveChoices) {
  SelectPenalty(settings_, 1, "Y");
  SelectPenalty(settings_, 3, "Y");
  EXPECT_EQ(Selections(), "NNYNNNNNN");
  SelectPenalty(settings_, 2, "Y");
  SelectPenalty(settings_, 4, "Y");
  EXPECT_EQ(Selections(), "NNNYNNNNN");
  SelectPenalty(settings_, 9, "Y");
  SelectPenalty(settings_, 8, "Y");
  EXPECT_EQ(Selections(), "NNNYNNNYN");
}

TEST_F(PenaltyRules, DigitsNameTheSelectionsThatAreExactlyY) {
  struct {
    const char* selections;
    const char* digits;
  } const cases[] = {
      {"YNNNNNNNN", "1"},   {"-Y-------", "2"},    {"--Y------", "9"},
      {"NNNYNYNNY", "358"}, {"NNNYYYNYN", "3457"}, {"---YYYYYY", "345678"},
      {"NNNNNNNNY", "8"},   {"-------YY", "78"},   {"YY-------", "1"},
      {"-YY------", "2"},   {"---------", ""},     {"NNNNNNNNN", ""},
      {"yyyyyyyyy", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.selections);
    SetSelections(c.selections);
    EXPECT_EQ(BuildPenaltyDigits(settings_), c.digits);
  }
}

TEST_F(PenaltyRules, EachDigitFollowsTheLoadingTable) {
  // From all "Y": the digit's selection stays Y, the listed ones become N.
  struct {
    char digit;
    const char* after;
  } const cases[] = {
      {'1', "YNNNNNNNN"}, {'2', "NYNNNNNNN"}, {'3', "NNNYNNNNN"},
      {'4', "NNNYYNNNN"}, {'5', "NNNYYYNNN"}, {'6', "NNNYYYYNN"},
      {'7', "YYYYYYYYN"}, {'8', "YYYYYYYYY"}, {'9', "NNYNNNNNN"},
      {'0', "YYYYYYYYY"}, {'x', "YYYYYYYYY"}, {' ', "YYYYYYYYY"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.digit);
    SetSelections("YYYYYYYYY");
    ApplyPenaltyDigit(settings_, c.digit);
    EXPECT_EQ(Selections(), c.after);
  }
}

TEST_F(PenaltyRules, AnySelectedNeedsAnExactY) {
  EXPECT_FALSE(AnyPenaltySelected(settings_));
  SetSelections("NNNN-NNN-");
  EXPECT_FALSE(AnyPenaltySelected(settings_));
  SetSelections("yyyyyyyyy");
  EXPECT_FALSE(AnyPenaltySelected(settings_));
  SetSelections("--------Y");
  EXPECT_TRUE(AnyPenaltySelected(settings_));
}

}  // namespace
