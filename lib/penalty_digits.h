// The penalties, one entry each, holding all that a penalty is: for the
// nightly run its effect on LORD's player record, the fields that effect
// assigns, its line in the penalty mail and its story in LORD's news; for
// the setup program its question, its row of the settings menu, the
// selections it excludes and its part of CONFIG.DAT's line 2.
//
// A penalty has two numbers. Its digit is what line 2 and the nightly run's
// penalty number hold ('1' to '9'). Its selection is its place, 1 to 9, in
// the order the setup program holds, asks and shows them: the three that
// stand alone first (digits 1, 2 and 9), then the combinable ones (digits 3
// to 8, in rising order).
#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "lib/player_record.h"
#include "lib/record_fields.h"

constexpr int kPenaltyCount = 9;

// A set of selections: bit n for selection n.
using SelectionSet = uint16_t;
constexpr SelectionSet Selections(std::initializer_list<int> numbers) {
  SelectionSet set = 0;
  for (int number : numbers) set |= static_cast<SelectionSet>(1u << number);
  return set;
}
constexpr bool HasSelection(SelectionSet set, int number) {
  return (set >> number) & 1u;
}

// A news story in its two wordings; "{name}" stands for the player's name.
struct NewsWording {
  const char* She;  // for a player whose Sex is 5; nullptr: no story
  const char* He;   // nullptr: the same words as She
};

struct Penalty {
  char Digit;
  int Selection;

  // The nightly run.
  void (*Apply)(PlayerRecord& player);
  std::span<const LayoutField> Assigns;  // every field Apply may change
  const char* Notice;                    // its line in the penalty mail
  const char* AndNotice;  // its line once the And flag is up; nullptr: Notice
  bool RaisesAnd;         // its line puts the And flag up for the lines after
  NewsWording Story;
  NewsWording AndStory;  // once the And flag is up; nullptr She: Story

  // The setup program.
  const char* Question[3];  // its lines, the last the prompt; nullptr after
  int QuestionColour;
  char MenuLetter;
  const char* MenuLabel;
  int MenuColour;
  bool StandsAlone;         // on line 2 it is written alone
  SelectionSet Excludes;    // a "Y" answer to it sets these to "N"
  SelectionSet LoadClears;  // its digit, read from line 2, sets these to "N"
};

// The penalty of selection 1 to 9.
const Penalty& PenaltyOfSelection(int selection);
// The penalty of a digit '1' to '9'; nullptr for any other character (a 0,
// a minus sign), which selects nothing.
const Penalty* PenaltyOfDigit(char digit);

// Its line in the penalty mail, with the And flag as it stands before it.
std::string PenaltyNotice(const Penalty& penalty, bool and_flag);
// Its story in the news for the player named name, with the And flag as it
// stands before its line; "" for a penalty that has none.
std::string PenaltyStory(const Penalty& penalty, std::string_view name,
                         bool she, bool and_flag);

// Line 2 of CONFIG.DAT for the selections given: the digit of the first
// selected that stands alone, alone; else the digits of the selected
// combinable ones, in rising order ("" when none is selected).
std::string PenaltyDigitsLine(SelectionSet selected);

// Every field that some penalty may assign, once, in the order of the
// record: the fields of a player record that a night can change.
std::vector<LayoutField> FieldsPenaltiesAssign();
