// The re-roll: its draws in their order, and its bounds over many seeds.
#include "nightly/penalties.h"

#include <gtest/gtest.h>

#include <set>

#include "nightly/nightly_state.h"
#include "platform/clock.h"
#include "platform/random.h"

namespace {

// The draws of the re-roll, made here in the order they must come in, from
// the seed the clock gives.
PlayerRecord ExpectedRoll(const PlayerRecord& before, const ClockTime& t) {
  PlayerRecord p = before;
  auto& b = p.bytes;
  // The seed is the time of day in hundredths of a second: 4:30:01.07 gives (270 * 60 + 1) * 100 +
  // 7 = 1620107.
  uint32_t seed =
      ((t.hour * 60 + t.minute) * 60 + t.second) * 100 + t.hundredths;
  SeedRandom(seed);
  int level = RandomBelow(11) + 1;
  PutInt16(b, kLevel, static_cast<int16_t>(level));
  const LevelRollRow& r = LevelRoll[level - 1];
  // Seeding again with the same value starts the sequence over, so the next draw repeats the one
  // that chose the level; without it every later field would be one draw off.
  SeedRandom(seed);
  auto put16 = [&](Int16Field f, int32_t v) {
    PutInt16(b, f, static_cast<int16_t>(v));
  };
  auto put8 = [&](Int8Field f, int32_t v) {
    PutInt8(b, f, static_cast<uint8_t>(v));
  };
  put16(kWord210, RandomBelow(4));
  put16(kPoolMax, r.pool_base + RandomBelow(r.pool_range));
  put16(kWeaponNumber, r.item_base + RandomBelow(r.item_range));
  put16(kArmourNumber, r.item_base + RandomBelow(r.item_range));
  int32_t xp = r.experience_base + RandomBelow(r.experience_range);
  // The draw above counts as the first, so a row with experience_draws of 3 adds two more here,
  // each 1 to 60000.
  for (int i = 1; i < r.experience_draws; ++i) xp += RandomBelow(60000) + 1;
  PutInt32(b, kExperience, xp);
  put16(kDefense, r.defense_base + RandomBelow(r.defense_range));
  put16(kStrength, r.strength_base + RandomBelow(r.strength_range));
  // Reads back the maximum put above, so that one must be in the record first; the pool comes out
  // between 1 and that maximum.
  put16(kPool, RandomBelow(GetInt16(b, kPoolMax)) + 1);
  put16(kWord103, 5);
  PutInt32(b, kMoney, RandomBelow(r.money_range));
  PutInt32(b, kLong113, 0);
  put16(kWord121, r.word121_base + RandomBelow(r.word121_range));
  put16(kDragonMarkA, 0);
  put16(kWord125, 5);
  put8(kByte163, 5);
  put16(kWord156, r.word156_base + RandomBelow(r.word156_range));
  // The order of these six calls is the draw order, not the field order: 214, 216, 215, then 217,
  // 219, 218. Sorting them would swap the values of two fields.
  put8(kByte214, r.group_a_base + RandomBelow(r.group_a_range));
  put8(kByte216, r.group_a_base + RandomBelow(r.group_a_range));
  put8(kByte215, r.group_a_base + RandomBelow(r.group_a_range));
  put8(kByte217, r.group_b_base + RandomBelow(r.group_b_range));
  put8(kByte219, r.group_b_base + RandomBelow(r.group_b_range));
  put8(kByte218, r.group_b_base + RandomBelow(r.group_b_range));
  put16(kWord227, RandomBelow(10) + 1);
  put16(kWord229, 0);
  put8(kByte231, 1);
  put8(kByte232, 5);
  put16(kWord180, 0);
  put16(kWord166, RandomBelow(15) + 1);
  PutText(b, kWeaponName, WeaponName(GetInt16(b, kWeaponNumber)));
  PutText(b, kArmourName, ArmourName(GetInt16(b, kArmourNumber)));
  return p;
}

// Neighbouring bytes differ and the pattern repeats only after 256 bytes, so a byte that the roll
// should have left alone shows up in the comparison.
PlayerRecord Patterned() {
  PlayerRecord p;
  for (int i = 0; i < kPlayerRecordSize; ++i) {
    p.bytes[i] = static_cast<uint8_t>(i * 13 + 1);
  }
  return p;
}

TEST(Reroll, DrawsInTheirOrderFromTheClocksSeed) {
  std::set<int> levels;
  for (int second = 0; second < 60; ++second) {
    // Steps of 7 give 15 values, 0 to 98, for each second: 900 seeds in all.
    for (int hundredths = 0; hundredths < 100; hundredths += 7) {
      ClockTime t{4, 30, second, hundredths};
      SetFixedClock(&t, nullptr);
      Night.player = Patterned();
      RandomizePlayer();
      PlayerRecord expected = ExpectedRoll(Patterned(), t);
      // Stops the test at the first difference; past it the level is known to be 1 to 11, so it
      // can index LevelRoll below.
      ASSERT_EQ(Night.player.bytes, expected.bytes)
          << second << "." << hundredths;
      int level = GetInt16(Night.player.bytes, kLevel);
      levels.insert(level);
      // Every roll's items are in the lists, and the experience lies within
      // its row: base plus the extra draws, up to base, range and 60000 per
      // extra draw.
      const LevelRollRow& r = LevelRoll[level - 1];
      int32_t xp = GetInt32(Night.player.bytes, kExperience);
      // Each extra draw adds at least 1 and at most 60000, hence both bounds.
      int extra = r.experience_draws - 1;
      EXPECT_GE(xp, r.experience_base + extra);
      EXPECT_LE(xp, r.experience_base + r.experience_range - 1 + 60000 * extra);
      EXPECT_GE(GetInt16(Night.player.bytes, kWeaponNumber), 1);
      EXPECT_LE(GetInt16(Night.player.bytes, kWeaponNumber), 13);
      EXPECT_GE(GetInt16(Night.player.bytes, kArmourNumber), 1);
      EXPECT_LE(GetInt16(Night.player.bytes, kArmourNumber), 13);
    }
  }
  SetFixedClock(nullptr, nullptr);
  // All eleven levels must have come up, or some row's bounds went unchecked.
  EXPECT_EQ(levels.size(), 11u);
}

}  // namespace
