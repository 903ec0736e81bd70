// The re-roll: which draw each field gets, the row of every level, the seed
// it takes from the clock, and its bounds over many seeds.
#include "lib/penalty_effects.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "platform/random.h"
#include "tests/seams.h"

namespace {

PlayerRecord Patterned() {
  PlayerRecord p;
  for (int i = 0; i < kPlayerRecordSize; ++i) {
    p.Bytes[i] = static_cast<uint8_t>(i * 13 + 1);
  }
  return p;
}

// A field the roll sets, where it lies and what it must hold.
struct Field {
  const char* name;
  int offset;
  int size;  // 1, 2 or 4
  int32_t value;
};

int32_t ValueAt(const PlayerRecord& p, const Field& f) {
  if (f.size == 1) return GetInt8(p.Bytes, Int8Field{f.offset});
  if (f.size == 2) return GetInt16(p.Bytes, Int16Field{f.offset});
  return GetInt32(p.Bytes, Int32Field{f.offset});
}

TEST(Reroll, EachFieldGetsItsOwnDrawInTheOrderOfTheRoll) {
  // Level 3's row: pool 30 + R(31), items 3 + R(4), experience 190 +
  // R(311), defense 3 + R(6), strength 15 + R(16), money R(4001), Word121
  // R(11), Word156 R(6), group A 3 + R(6), group B 3 + R(9).
  RandomScript script;
  script.draws = {2, 3, 20, 1, 2, 300, 5, 9, 41, 4000,
                  7, 4, 0,  1, 2, 6,   7, 8, 9,  13};
  PlayerRecord player = Patterned();
  const PlayerRecord before = player;
  {
    ScopedFixedClock clock({4, 30, 0, 0});
    ScopedRandomScript scripted(&script);
    RandomizePlayer(player);
  }
  EXPECT_EQ(script.next, script.draws.size()) << "every draw taken";
  EXPECT_EQ(script.ranges,
            (std::vector<int>{11, 4, 31, 4, 4, 311, 6, 16, 50, 4001,
                              11, 6, 6,  6, 6, 9,   9, 9,  10, 15}));
  const Field fields[] = {
      {"Level", 127, 2, 3},         // draw 0: 1 + 2
      {"Word210", 210, 2, 3},       // draw 1
      {"PoolMax", 78, 2, 50},       // draw 2: 30 + 20
      {"WeaponNumber", 80, 2, 4},   // draw 3: 3 + 1
      {"ArmourNumber", 152, 2, 5},  // draw 4: 3 + 2
      {"Experience", 158, 4, 490},  // draw 5: 190 + 300
      {"Defense", 117, 2, 8},       // draw 6: 3 + 5
      {"Strength", 119, 2, 24},     // draw 7: 15 + 9
      {"Pool", 72, 2, 42},          // draw 8: 1 + 41, up to PoolMax
      {"Money", 109, 4, 4000},      // draw 9
      {"Word121", 121, 2, 7},       // draw 10
      {"Word156", 156, 2, 4},       // draw 11
      {"Byte214", 214, 1, 3},       // draw 12: 3 + 0
      {"Byte216", 216, 1, 4},       // draw 13: 3 + 1
      {"Byte215", 215, 1, 5},       // draw 14: 3 + 2
      {"Byte217", 217, 1, 9},       // draw 15: 3 + 6
      {"Byte219", 219, 1, 10},      // draw 16: 3 + 7
      {"Byte218", 218, 1, 11},      // draw 17: 3 + 8
      {"Word227", 227, 2, 10},      // draw 18: 1 + 9
      {"Word166", 166, 2, 14},      // draw 19: 1 + 13
      {"Word103", 103, 2, 5},      {"Long113", 113, 4, 0},
      {"DragonMarkA", 123, 2, 0},  {"Word125", 125, 2, 5},
      {"Byte163", 163, 1, 5},      {"Word229", 229, 2, 0},
      {"Byte231", 231, 1, 1},      {"Byte232", 232, 1, 5},
      {"Word180", 180, 2, 0},
  };
  std::vector<bool> set(kPlayerRecordSize, false);
  for (const Field& f : fields) {
    EXPECT_EQ(ValueAt(player, f), f.value) << f.name;
    for (int i = 0; i < f.size; ++i) set[f.offset + i] = true;
  }
  EXPECT_EQ(GetText(player.Bytes, kWeaponName), "Long Sword");
  EXPECT_EQ(GetText(player.Bytes, kArmourName), "Iron Armour");
  // The names' length bytes and characters.
  for (int i = 0; i <= 10; ++i) set[82 + i] = true;
  for (int i = 0; i <= 11; ++i) set[131 + i] = true;
  for (int i = 0; i < kPlayerRecordSize; ++i) {
    if (!set[i]) {
      EXPECT_EQ(player.Bytes[i], before.Bytes[i]) << "byte " << i;
    }
  }
}

// With every draw 0 each field is its row's base, and the experience gets
// one more draw of 60000 (+ 1) for every extra draw of the row.
TEST(Reroll, EveryLevelTakesItsOwnRow) {
  for (int level = 1; level <= 11; ++level) {
    SCOPED_TRACE(level);
    const LevelRollRow& r = LevelRoll[level - 1];
    RandomScript script;
    script.draws.assign(200, 0);
    script.draws[0] = level - 1;
    PlayerRecord player = Patterned();
    {
      ScopedRandomScript scripted(&script);
      RandomizePlayer(player);
    }
    const auto& b = player.Bytes;
    EXPECT_EQ(GetInt16(b, kLevel), level);
    EXPECT_EQ(GetInt16(b, kPoolMax), r.PoolBase);
    EXPECT_EQ(GetInt16(b, kWeaponNumber), r.ItemBase);
    EXPECT_EQ(GetInt16(b, kArmourNumber), r.ItemBase);
    EXPECT_EQ(GetInt32(b, kExperience),
              r.ExperienceBase + (r.ExperienceDraws - 1));
    EXPECT_EQ(GetInt16(b, kDefense), r.DefenseBase);
    EXPECT_EQ(GetInt16(b, kStrength), r.StrengthBase);
    EXPECT_EQ(GetInt16(b, kWord121), r.Word121Base);
    EXPECT_EQ(GetInt16(b, kWord156), r.Word156Base);
    EXPECT_EQ(GetInt8(b, kByte214), r.GroupABase);
    EXPECT_EQ(GetInt8(b, kByte217), r.GroupBBase);
    // The level, 19 draws of the roll and the extra experience draws.
    ASSERT_EQ(script.ranges.size(), 20u + r.ExperienceDraws - 1);
    EXPECT_EQ(script.ranges[5], r.ExperienceRange & 0xFFFF);
    for (int i = 0; i < r.ExperienceDraws - 1; ++i) {
      EXPECT_EQ(script.ranges[6 + i], 60000);
    }
    EXPECT_EQ(script.ranges[6 + r.ExperienceDraws - 1], r.DefenseRange);
  }
}

TEST(Reroll, DrawsFromTheClocksSeedWithinItsBounds) {
  std::set<int> levels;
  for (int second = 0; second < 60; ++second) {
    for (int hundredths = 0; hundredths < 100; hundredths += 7) {
      SCOPED_TRACE(std::to_string(second) + "." + std::to_string(hundredths));
      ScopedFixedClock clock({4, 30, second, hundredths});
      // The level is the first draw from the seed the clock gives.
      SeedFromClock();
      const int first_draw = RandomBelow(11) + 1;
      PlayerRecord player = Patterned();
      RandomizePlayer(player);
      const PlayerRecord once = player;
      player = Patterned();
      RandomizePlayer(player);
      ASSERT_EQ(player.Bytes, once.Bytes) << "the same clock, the same";
      int level = GetInt16(player.Bytes, kLevel);
      ASSERT_EQ(level, first_draw);
      levels.insert(level);
      // Every roll's items are in the lists, and the experience lies within
      // its row: base plus the extra draws, up to base, range and 60000 per
      // extra draw.
      const LevelRollRow& r = LevelRoll[level - 1];
      int32_t xp = GetInt32(player.Bytes, kExperience);
      int extra = r.ExperienceDraws - 1;
      EXPECT_GE(xp, r.ExperienceBase + extra);
      EXPECT_LE(xp, r.ExperienceBase + r.ExperienceRange - 1 + 60000 * extra);
      EXPECT_GE(GetInt16(player.Bytes, kWeaponNumber), 1);
      EXPECT_LE(GetInt16(player.Bytes, kWeaponNumber), 13);
      EXPECT_GE(GetInt16(player.Bytes, kArmourNumber), 1);
      EXPECT_LE(GetInt16(player.Bytes, kArmourNumber), 13);
    }
  }
  EXPECT_EQ(levels.size(), 11u);
}

}  // namespace
