// The penalty table against the effects it names: the fields each penalty
// says it assigns are exactly those its effect changes, which the journal
// of a night takes as the fields a penalty can change.
#include "lib/penalty_digits.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "lib/penalty_effects.h"
#include "tests/seams.h"

namespace {

// A record of one byte value throughout: no value a penalty sets matches
// it, so every field assigned shows as changed.
PlayerRecord Filled(uint8_t value) {
  PlayerRecord player;
  player.Bytes.fill(value);
  return player;
}

// The names of the layout's fields whose bytes differ; "byte N" for a
// byte outside every field.
std::set<std::string> Changed(const PlayerRecord& before,
                              const PlayerRecord& after) {
  std::set<std::string> names;
  std::array<bool, kPlayerRecordSize> in_field{};
  for (const LayoutField& field : kPlayerLayout) {
    for (int i = field.Offset; i < field.Offset + field.Size; ++i) {
      in_field[i] = true;
      if (before.Bytes[i] != after.Bytes[i]) names.insert(field.Name);
    }
  }
  for (int i = 0; i < kPlayerRecordSize; ++i) {
    if (!in_field[i] && before.Bytes[i] != after.Bytes[i])
      names.insert("byte " + std::to_string(i));
  }
  return names;
}

std::set<std::string> Names(std::span<const LayoutField> fields) {
  std::set<std::string> names;
  for (const LayoutField& field : fields) names.insert(field.Name);
  return names;
}

TEST(PenaltyTable, EachPenaltyAssignsExactlyTheFieldsItsEffectChanges) {
  for (int number = 1; number <= kPenaltyCount; ++number) {
    const Penalty& penalty = PenaltyOfSelection(number);
    SCOPED_TRACE(std::string("digit ") + penalty.Digit);
    EXPECT_EQ(PenaltyOfDigit(penalty.Digit), &penalty);
    // The re-roll draws from the clock's seed: a spread of times reaches
    // every level's row.
    std::set<int> levels;
    for (int second = 0; second < 60; second += 3) {
      SCOPED_TRACE("second " + std::to_string(second));
      ScopedFixedClock clock({4, 30, second, 0});
      for (uint8_t fill : {0xA5, 0x5A}) {
        const PlayerRecord before = Filled(fill);
        PlayerRecord after = before;
        penalty.Apply(after);
        ASSERT_EQ(Changed(before, after), Names(penalty.Assigns));
        levels.insert(GetInt16(after.Bytes, kLevel));
      }
    }
    if (penalty.Apply == RandomizePlayer) {
      EXPECT_EQ(levels.size(), 11u);
    }
  }
}

TEST(PenaltyTable, FieldsAnyPenaltyAssignsAreAllButTheFiveNoneChanges) {
  std::set<std::string> expected = Names(kPlayerLayout);
  for (const char* untouched :
       {"Name", "RealName", "PlayDayStamp", "DragonMarkB", "Sex"}) {
    expected.erase(untouched);
  }
  const std::vector<LayoutField> fields = FieldsPenaltiesAssign();
  EXPECT_EQ(Names(fields), expected);
  EXPECT_EQ(fields.size(), expected.size()) << "each field once";
  for (size_t i = 1; i < fields.size(); ++i) {
    EXPECT_LT(fields[i - 1].Offset, fields[i].Offset) << "in record order";
  }
}

}  // namespace
