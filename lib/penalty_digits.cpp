// The table of the penalties, in the order of their selections, and what
// is read from it.
#include "lib/penalty_digits.h"

#include <algorithm>
#include <array>

#include "lib/penalty_effects.h"

namespace {

// Makes one array of two at compile time, the fields of a first and those of b behind them. The
// result's size is part of its type, so the lists built with it need no count written by hand. A
// field that stands in both arrays would appear twice, as nothing is merged.
template <size_t A, size_t B>
constexpr std::array<LayoutField, A + B> Join(
    const std::array<LayoutField, A>& a, const std::array<LayoutField, B>& b) {
  // The braces give every element a value before the copies overwrite them. A constexpr function
  // needs that where the language does not allow uninitialized variables in one.
  std::array<LayoutField, A + B> joined{};
  std::copy(a.begin(), a.end(), joined.begin());
  // The second copy starts at index A, right behind the last field of a, and fills the remaining B
  // places exactly.
  std::copy(b.begin(), b.end(), joined.begin() + A);
  return joined;
}

// The fields each effect assigns.
constexpr std::array kCommonResetAssigns = {
    PlayerField(kPool),         PlayerField(kPoolMax),
    PlayerField(kWeaponNumber), PlayerField(kWeaponName),
    PlayerField(kMoney),        PlayerField(kLong113),
    PlayerField(kDefense),      PlayerField(kStrength),
    PlayerField(kLevel),        PlayerField(kArmourName),
    PlayerField(kArmourNumber), PlayerField(kByte155),
    PlayerField(kExperience),
};
// The 13 common fields and 10 more, 23 in all. The additions belong to the reset alone and not to
// the dragon kill, which is why they are not in the common list.
constexpr auto kResetAssigns =
    Join(kCommonResetAssigns,
         std::array{PlayerField(kWord166), PlayerField(kWord180),
                    PlayerField(kWord210), PlayerField(kByte214),
                    PlayerField(kByte215), PlayerField(kByte216),
                    PlayerField(kByte217), PlayerField(kByte218),
                    PlayerField(kByte219), PlayerField(kWord227)});
// The common fields and kDragonKills, 14 in all. No other penalty lists kDragonKills, so without
// it here FieldsPenaltiesAssign would leave that field out.
constexpr auto kDragonKillAssigns =
    Join(kCommonResetAssigns, std::array{PlayerField(kDragonKills)});
// This list and the others must keep in step with the effect named beside them in the table. An
// effect that starts to write another field needs that field added here, or FieldsPenaltiesAssign
// will not report it unless another penalty lists it too.
constexpr std::array kStrengthAssigns = {PlayerField(kStrength)};
constexpr std::array kDefenseAssigns = {PlayerField(kDefense)};
// The number without the name: this belongs to selection 6, whose question promises that the
// weapon's name does not change.
constexpr std::array kWeaponNumberAssigns = {PlayerField(kWeaponNumber)};
// Selection 7 changes the name along with the number, so both fields are listed.
constexpr std::array kLesserWeaponAssigns = {PlayerField(kWeaponNumber),
                                             PlayerField(kWeaponName)};
// As with the weapon, selection 8 lists the armour's number alone and selection 9 the number and
// the name.
constexpr std::array kArmourNumberAssigns = {PlayerField(kArmourNumber)};
constexpr std::array kLesserArmourAssigns = {PlayerField(kArmourNumber),
                                             PlayerField(kArmourName)};
// Written out in full instead of joined to the common fields, because it is no superset of them:
// kByte155 is missing here. It also names fields that no other list has, such as kWord103,
// kDragonMarkA and kByte232.
constexpr std::array kRandomAssigns = {
    PlayerField(kPool),         PlayerField(kPoolMax),
    PlayerField(kWeaponNumber), PlayerField(kWeaponName),
    PlayerField(kWord103),      PlayerField(kMoney),
    PlayerField(kLong113),      PlayerField(kDefense),
    PlayerField(kStrength),     PlayerField(kWord121),
    PlayerField(kDragonMarkA),  PlayerField(kWord125),
    PlayerField(kLevel),        PlayerField(kArmourName),
    PlayerField(kArmourNumber), PlayerField(kWord156),
    PlayerField(kExperience),   PlayerField(kByte163),
    PlayerField(kWord166),      PlayerField(kWord180),
    PlayerField(kWord210),      PlayerField(kByte214),
    PlayerField(kByte215),      PlayerField(kByte216),
    PlayerField(kByte217),      PlayerField(kByte218),
    PlayerField(kByte219),      PlayerField(kWord227),
    PlayerField(kWord229),      PlayerField(kByte231),
    PlayerField(kByte232),
};

// The stand-alone penalties exclude every other selection; a combinable
// one excludes those three, and the weapon pair (6, 7) and the armour pair
// (8, 9) each allow one of their two.
//
// What a digit read from line 2 clears is not the same as what its answer
// excludes: a lower combinable digit clears the higher ones, which a line
// written in rising order has not set yet, and 7 and 8 clear no stand-alone
// selection. Hand-written lines follow it exactly, character by character.
constexpr Penalty kPenalties[kPenaltyCount] = {
    {
        .Digit = '1',
        .Selection = 1,
        .Apply = ResetPlayer,
        .Assigns = kResetAssigns,
        .Notice = "`$      You have been completely reset to level one!",
        .AndNotice = nullptr,
        .RaisesAnd = false,
        .Story = {"`0{name} `2has mysteriously forgotten everything she's "
                  "learned!  Apparently the enormous power of being at level "
                  "12 was too much, and  she wasn't able to handle it!",
                  "`0{name} `2has mysteriously forgotten everything he's "
                  "learned!  Apparently the enormous power of being at level "
                  "12 was too much, and  he wasn't able to handle it!"},
        .AndStory = {nullptr, nullptr},
        .Question = {"Would You Like Vigilorn To Completely Reset A User, As A "
                     "Penalty,",
                     "After His/Her 7 Days Of Warning? --> ", nullptr},
        .QuestionColour = 13,
        .MenuLetter = 'F',
        .MenuLabel = "Reset User:",
        .MenuColour = 13,
        .StandsAlone = true,
        .Excludes = Selections({2, 3, 4, 5, 6, 7, 8, 9}),
        .LoadClears = Selections({2, 3, 4, 5, 6, 7, 8, 9}),
    },
    {
        .Digit = '2',
        .Selection = 2,
        .Apply = ForceDragonKill,
        .Assigns = kDragonKillAssigns,
        .Notice = "`$      You have been forced to kill the dragon!",
        .AndNotice = nullptr,
        .RaisesAnd = false,
        .Story =
            {"`2It appears that `0{name} `2had an incredibly bad dream about "
             "killing the dragon, last night.  She awakened later to find "
             "herself asleep in the Dragon's lair, right next to the body of "
             "the dead Dragon!  Apparently that much power causes bad dreams!",
             "`2It appears that `0{name} `2had an incredibly bad dream about "
             "killing the dragon, last night.  he awakened later to find "
             "himself asleep in the Dragon's lair, right next to the body of "
             "the dead Dragon!  Apparently that much power causes bad dreams!"},
        .AndStory = {nullptr, nullptr},
        .Question =
            {"Would You Like Vigilorn To Automatically Force The User To Kill",
             "The Dragon, After His/Her 7 Days Of Warning? --> ", nullptr},
        .QuestionColour = 12,
        .MenuLetter = 'G',
        .MenuLabel = "Force User To Kill Dragon:",
        .MenuColour = 12,
        .StandsAlone = true,
        .Excludes = Selections({1, 3, 4, 5, 6, 7, 8, 9}),
        .LoadClears = Selections({1, 3, 4, 5, 6, 7, 8, 9}),
    },
    {
        .Digit = '9',
        .Selection = 3,
        .Apply = RandomizePlayer,
        .Assigns = kRandomAssigns,
        .Notice =
            "`$      Your level and stats have all been randomly changed!",
        .AndNotice = nullptr,
        .RaisesAnd = false,
        .Story = {"`2It appears that `0{name} `2had just a little bit TOO much "
                  "power.  It has mystically drained ALL of her powers, and "
                  "changed all of her stats and equipment!",
                  "`2It appears that `0{name} `2had just a little bit TOO much "
                  "power.  It has mystically drained ALL of his powers, and "
                  "changed all of his stats and equipment!"},
        .AndStory = {nullptr, nullptr},
        .Question = {"Would You Like Vigilorn To Randomly Set The User's Level",
                     "And Stats, After His/Her 7 Days Of Warning? --> ",
                     nullptr},
        .QuestionColour = 10,
        .MenuLetter = 'H',
        .MenuLabel = "Randomly Set User's Stats:",
        .MenuColour = 2,
        .StandsAlone = true,
        .Excludes = Selections({1, 2, 4, 5, 6, 7, 8, 9}),
        .LoadClears = Selections({1, 2, 4, 5, 6, 7, 8, 9}),
    },
    {
        .Digit = '3',
        .Selection = 4,
        .Apply = LowerStrength,
        .Assigns = kStrengthAssigns,
        .Notice = "`$      You have had your strength decreased",
        .AndNotice = nullptr,
        .RaisesAnd = true,
        .Story =
            {"`2It seems that `0{name} `2woke up this morning, considerably "
             "weaker!  Apparently that much power isn't good for the muscles!",
             nullptr},
        .AndStory = {nullptr, nullptr},
        .Question = {"Would You Like Vigilorn To Decrease The User's Strength",
                     "After His/Her 7 Days Of Warning? --> ", nullptr},
        .QuestionColour = 14,
        .MenuLetter = 'I',
        .MenuLabel = "Decrease User's Strength:",
        .MenuColour = 14,
        .StandsAlone = false,
        .Excludes = Selections({1, 2, 3}),
        .LoadClears = Selections({1, 2, 3, 5, 6, 7, 8, 9}),
    },
    {
        .Digit = '4',
        .Selection = 5,
        .Apply = LowerDefense,
        .Assigns = kDefenseAssigns,
        .Notice = "`$      You have had your defense decreased",
        .AndNotice = "`0  And You have had your defense decreased",
        .RaisesAnd = true,
        .Story = {"`0{name} `2can't seem to defend herself as well!  "
                  "Apparently that much power is just too painful!",
                  "`0{name} `2can't seem to defend himself as well!  "
                  "Apparently that much power is just too painful!"},
        .AndStory = {"`2And, on top of that, she can't seem to defend herself "
                     "as well!  That much power just brings on bad results!",
                     "`2And, on top of that, he can't seem to defend himself "
                     "as well!  That much power just brings on bad results!"},
        .Question = {"Would You Like Vigilorn To Decrease The User's Defense",
                     "After His/Her 7 Days Of Warning? --> ", nullptr},
        .QuestionColour = 11,
        .MenuLetter = 'J',
        .MenuLabel = "Decrease User's Defense:",
        .MenuColour = 3,
        .StandsAlone = false,
        .Excludes = Selections({1, 2, 3}),
        .LoadClears = Selections({1, 2, 3, 6, 7, 8, 9}),
    },
    {
        .Digit = '5',
        .Selection = 6,
        .Apply = LowerWeaponNumber,
        .Assigns = kWeaponNumberAssigns,
        .Notice = "`$      Your weapon feels different",
        .AndNotice = "`0  And Your weapon feels different",
        .RaisesAnd = true,
        .Story = {nullptr, nullptr},
        .AndStory = {nullptr, nullptr},
        .Question =
            {"Would You Like Vigilorn To Decrease The User's Weapon",
             "Strength, WITHOUT Changing Its Name, After His/Her 7 Days Of",
             "Warning? --> "},
        .QuestionColour = 13,
        .MenuLetter = 'K',
        .MenuLabel = "Decrease Weapon STRENGTH:",
        .MenuColour = 5,
        .StandsAlone = false,
        .Excludes = Selections({1, 2, 3, 7}),
        .LoadClears = Selections({1, 2, 3, 7, 8, 9}),
    },
    {
        .Digit = '6',
        .Selection = 7,
        .Apply = LesserWeapon,
        .Assigns = kLesserWeaponAssigns,
        .Notice = "`$      You now have a lesser weapon",
        .AndNotice = "`0  And You now have a lesser weapon",
        .RaisesAnd = true,
        .Story = {"`2Have `@Demons `2hit our village, also, now??  "
                  "`0{name}`2's weapon mystically changed!  The `@Demons "
                  "`2must be attracted to that much power!",
                  nullptr},
        .AndStory = {"`2Not to mention that she seems to be haunted by "
                     "`@Demons`2, now!  Her weapon mystically changed!  The "
                     "`@Demons `2must be attracted to that much power!",
                     "`2Not to mention that he seems to be haunted by "
                     "`@Demons`2, now!  His weapon mystically changed!  The "
                     "`@Demons `2must be attracted to that much power!"},
        .Question = {"Would You Like Vigilorn To Decrease The User's Weapon",
                     "Strength, AND Change Its Name, After His/Her 7 Days Of "
                     "Warning? --> ",
                     nullptr},
        .QuestionColour = 15,
        .MenuLetter = 'L',
        .MenuLabel = "Decrease User's Weapon:",
        .MenuColour = 7,
        .StandsAlone = false,
        .Excludes = Selections({1, 2, 3, 6}),
        .LoadClears = Selections({1, 2, 3, 8, 9}),
    },
    {
        .Digit = '7',
        .Selection = 8,
        .Apply = LowerArmourNumber,
        .Assigns = kArmourNumberAssigns,
        .Notice = "`$      Your armour feels different",
        .AndNotice = "`0  And Your armour feels different",
        .RaisesAnd = true,
        .Story = {nullptr, nullptr},
        .AndStory = {nullptr, nullptr},
        .Question =
            {"Would you like Vigilorn to decrease the user's armour",
             "strength, WITHOUT changing its name, after his/her 7 days of",
             "warning? --> "},
        .QuestionColour = 12,
        .MenuLetter = 'M',
        .MenuLabel = "Decrease Armour STRENGTH:",
        .MenuColour = 4,
        .StandsAlone = false,
        .Excludes = Selections({1, 2, 3, 9}),
        .LoadClears = Selections({9}),
    },
    {
        .Digit = '8',
        .Selection = 9,
        .Apply = LesserArmour,
        .Assigns = kLesserArmourAssigns,
        .Notice = "`$      You now have a lesser armour",
        .AndNotice = "`0  And You now have a lesser armour",
        .RaisesAnd = true,
        .Story = {"`2Have `6Sprites `2hit our village, also, now??  "
                  "`0{name}`2's armour mystically changed!  The `6Sprites "
                  "`2must be attracted to that much power!",
                  nullptr},
        .AndStory = {"`2Not to mention that she seems to be haunted by "
                     "`6Sprites`2, now!  Her armour mystically changed!  The "
                     "`6Sprites `2must be attracted to that much power!",
                     "`2Not to mention that he seems to be haunted by "
                     "`6Sprites`2, now!  His armour mystically changed!  The "
                     "`6Sprites `2must be attracted to that much power!"},
        .Question = {"Would You Like Vigilorn To Decrease The User's Armour",
                     "Strength, AND Change Its Name, After His/Her 7 Days Of "
                     "Warning? --> ",
                     nullptr},
        .QuestionColour = 10,
        .MenuLetter = 'N',
        .MenuLabel = "Decrease User's Armour:",
        .MenuColour = 8,
        .StandsAlone = false,
        .Excludes = Selections({1, 2, 3, 8}),
        .LoadClears = Selections({}),
    },
};

// Each entry sits at its selection's place, and the combinable digits rise
// with their selections, as line 2 is written.
constexpr bool InSelectionOrder() {
  // Starts below every digit in the table, so the first combinable penalty, digit '3', passes the
  // comparison.
  char last_combinable = '0';
  for (int i = 0; i < kPenaltyCount; ++i) {
    const Penalty& penalty = kPenalties[i];
    // PenaltyOfSelection finds an entry by its index alone, so selection n must stand at index n -
    // 1. A row moved or left out is caught here.
    if (penalty.Selection != i + 1) return false;
    // Stand-alone digits are left out of the comparison because they need not rise: selection 3
    // has digit '9', and counting it would make the '3' of selection 4 fail. They are never
    // written together with another digit, so their order does not matter.
    if (penalty.StandsAlone) continue;
    // Equal digits are refused too, so two combinable penalties cannot share one.
    if (penalty.Digit <= last_combinable) return false;
    last_combinable = penalty.Digit;
  }
  return true;
}
// Checked by the compiler: a table out of order stops the build, and the functions below can rely
// on the order without testing it at run time.
static_assert(InSelectionOrder());

// Stands in a story where the player's name goes. No wording in the table holds it more than once,
// and the wordings for AndStory do not hold it at all, since they follow a story that has already
// named the player.
constexpr std::string_view kNameMark = "{name}";

}  // namespace

const Penalty& PenaltyOfSelection(int selection) {
  return kPenalties[selection - 1];
}

const Penalty* PenaltyOfDigit(char digit) {
  for (const Penalty& penalty : kPenalties) {
    if (penalty.Digit == digit) return &penalty;
  }
  // A character that is no penalty's digit, such as '0' or a blank, gives null, so the caller must
  // test the result before using it.
  return nullptr;
}

// Gives the line that tells the player of the penalty, worded as a continuation when and_flag is
// set. For selection 5 that is the text beginning "And You have had" in place of the one beginning
// "You have had", each behind its colour code and blanks.
std::string PenaltyNotice(const Penalty& penalty, bool and_flag) {
  // Selections 1 to 4 have no AndNotice and use Notice whatever the flag says. Notice is set in
  // every entry, so the string is never built from null.
  return and_flag && penalty.AndNotice ? penalty.AndNotice : penalty.Notice;
}

// Picks the wording in two stages, first between Story and AndStory, then between She and He, and
// puts the name in last. An empty result means that the penalty has no story, and the caller has
// to allow for it.
std::string PenaltyStory(const Penalty& penalty, std::string_view name,
                         bool she, bool and_flag) {
  // She tells whether a wording exists, because He may be null in one that does. An entry without
  // an AndStory falls back to its Story even with and_flag set, as selection 4 does.
  const NewsWording& wording =
      and_flag && penalty.AndStory.She ? penalty.AndStory : penalty.Story;
  // Selections 6 and 8, which change a number and leave the name as it was, have no story.
  // Returning here also keeps a null pointer from reaching the std::string below.
  if (!wording.She) return "";
  // A null He means that one text serves both, as in the Story of selection 4, which has no word
  // for she or he. So he gets the She text there instead of none.
  std::string story = she || !wording.He ? wording.She : wording.He;
  // The mark is looked for in the words alone, never in the name put in.
  size_t at = story.find(kNameMark);
  // A wording without the mark is returned as it stands. That is the case for each AndStory, where
  // the name passed in is not used.
  if (at != std::string::npos) story.replace(at, kNameMark.size(), name);
  return story;
}

std::string PenaltyDigitsLine(SelectionSet selected) {
  // The stand-alone penalties are looked for first, so that one of them is never written beside
  // other digits. Should a set hold more than one, the lowest selection wins: 1 and 3 together
  // give "1".
  for (const Penalty& penalty : kPenalties) {
    if (penalty.StandsAlone && HasSelection(selected, penalty.Selection))
      return std::string(1, penalty.Digit);
  }
  std::string digits;
  // Table order makes the digits rise, and reading the line back depends on that. In "35" the '5'
  // leaves selection 4 standing, but in "53" the '3' would clear selection 6, because a lower
  // combinable digit clears the higher ones.
  for (const Penalty& penalty : kPenalties) {
    // Excludes is not applied here, so a set with both selections of a pair, such as 6 and 7,
    // would be written as "56". Whoever builds the set has to keep to one of the two.
    if (!penalty.StandsAlone && HasSelection(selected, penalty.Selection))
      digits += penalty.Digit;
  }
  return digits;
}

// Gathers the fields that at least one penalty lists in Assigns, each of them once, in the order
// of kPlayerLayout. A field that no penalty lists is left out.
std::vector<LayoutField> FieldsPenaltiesAssign() {
  std::vector<LayoutField> fields;
  // The layout is the outer loop, so the result follows the record and not the order of the
  // penalties. What is returned is the layout's own entry, and a listed field that kPlayerLayout
  // did not hold would not appear.
  for (const LayoutField& named : kPlayerLayout) {
    for (const Penalty& penalty : kPenalties) {
      if (std::ranges::any_of(penalty.Assigns, [&](const LayoutField& f) {
            // A field is known by where it starts in the record; its size and whatever else the
            // entry holds are not compared.
            return f.Offset == named.Offset;
          })) {
        fields.push_back(named);
        // One penalty is enough. kStrength, for example, is listed by selections 1, 2, 3 and 4,
        // and without the break it would be added four times.
        break;
      }
    }
  }
  return fields;
}
