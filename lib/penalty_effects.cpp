// The penalties' effects on the record, and the re-roll of a random level
// with statistics to match.
#include "lib/penalty_effects.h"

#include "lib/random_number.h"
#include "platform/random.h"

// Entry n - 1 holds the name of number n: "Stick" is weapon 1 and "Niras's Teeth" weapon 13. The
// size 13 is repeated in the range checks of WeaponName and RollStats, so a longer list needs
// those changed too.
static constexpr std::array<const char*, 13> kWeapons = {
    "Stick",        "Dagger",        "Short Sword",   "Long Sword",
    "Huge Axe",     "Bone Cruncher", "Twin Swords",   "Power Axe",
    "Able's Sword", "Wan's Weapon",  "Spear Of Gold", "Crystal Shard",
    "Niras's Teeth"};
static constexpr std::array<const char*, 13> kArmours = {
    "Coat",          "Heavy Coat",       "Leather Vest",     "Bronze Armour",
    "Iron Armour",   "Graphite Armour",  "Erdrick's Armour", "Armour of Death",
    "Able's Armour", "Full Body Armour", "Blood Armour",     "Magic Protection",
    "Belar's Mail"};

// The pointer goes to a string literal, so the caller never frees it. Numbers 0 and 14 both give
// "".
const char* WeaponName(int number) {
  return number >= 1 && number <= 13 ? kWeapons[number - 1] : "";
}
const char* ArmourName(int number) {
  return number >= 1 && number <= 13 ? kArmours[number - 1] : "";
}

// Pool, item, experience, defense, strength: range then base; money range;
// Word121 and Word156, group A and group B: range then base; draw count.
const std::array<LevelRollRow, 11> LevelRoll = {{
    {30, 1, 3, 1, 91, 0, 4, 1, 13, 1, 1501, 6, 0, 6, 0, 3, 0, 4, 0, 1},
    {31, 15, 3, 2, 171, 130, 4, 2, 13, 10, 2501, 8, 0, 6, 0, 4, 2, 6, 2, 1},
    {31, 30, 4, 3, 311, 190, 6, 3, 16, 15, 4001, 11, 0, 6, 0, 6, 3, 9, 3, 1},
    {41, 35, 4, 4, 801, 700, 10, 5, 31, 35, 6001, 15, 0, 6, 0, 5, 5, 5, 4, 1},
    {56,   60, 3, 5, 3001, 2500, 15, 14, 26, 50,
     8501, 20, 0, 6, 0,    5,    6,  6,  5,  1},
    {76,    110, 4, 5, 10001, 8000, 36, 30, 51, 75,
     11501, 24,  0, 6, 0,     6,    6,  7,  6,  1},
    {101,   180, 4, 6, 30001, 30000, 41, 65, 66, 135,
     15001, 30,  0, 6, 0,     5,     8,  9,  7,  1},
    {196,   270, 5, 6, 60001, 80000, 56, 125, 46, 215,
     19001, 39,  0, 6, 0,     7,     9,  11,  8,  2},
    {111,   500, 5, 7, 10001, 300000, 71, 220, 76, 280,
     23501, 21,  5, 6, 0,     8,      9,  11,  9,  5},
    {181,   700, 6, 7, 55001, 80000, 91, 325, 81, 390,
     28501, 28,  5, 6, 0,     10,    10, 12,  11, 17},
    {331,   1050, 6, 8, 20001, 3200000, 126, 441, 140, 505,
     34001, 36,   5, 6, 5,     10,      11,  13,  13,  59},
}};

// A draw below range, of which only the low 16 bits take part.
static int32_t DrawBelow(int32_t range) { return RandomBelow(range & 0xFFFF); }

// The pool and its maximum are both set to 20, so the player restarts with a full pool. Number and
// name are written as pairs that match entry 1 of each list. A field added here must also join the
// Assigns of both penalties that use this reset, because the table test compares them with the
// bytes changed.
void ResetToLevelOne(PlayerRecord& player) {
  PutInt16(player.Bytes, kPoolMax, 20);
  PutInt16(player.Bytes, kWeaponNumber, 1);
  PutText(player.Bytes, kWeaponName, "Stick");
  PutInt16(player.Bytes, kLevel, 1);
  PutText(player.Bytes, kArmourName, "Coat");
  PutInt16(player.Bytes, kArmourNumber, 1);
  PutInt32(player.Bytes, kMoney, 500);
  PutInt32(player.Bytes, kLong113, 0);
  PutInt8(player.Bytes, kByte155, 0);
  PutInt32(player.Bytes, kExperience, 1);
  PutInt16(player.Bytes, kDefense, 1);
  PutInt16(player.Bytes, kStrength, 10);
  PutInt16(player.Bytes, kPool, 20);
}

void ResetPlayer(PlayerRecord& player) {
  PutInt16(player.Bytes, kWord180, 0);
  PutInt16(player.Bytes, kWord210, 0);
  PutInt16(player.Bytes, kWord166, 0);
  PutInt16(player.Bytes, kWord227, 0);
  PutInt8(player.Bytes, kByte214, 0);
  PutInt8(player.Bytes, kByte215, 0);
  PutInt8(player.Bytes, kByte216, 0);
  PutInt8(player.Bytes, kByte217, 1);
  PutInt8(player.Bytes, kByte218, 0);
  PutInt8(player.Bytes, kByte219, 0);
  ResetToLevelOne(player);
}

// The kill count is the one value here that depends on what the record held: 4 becomes 5, and a
// second call makes it 6. The reset leaves that field alone, so the count survives it.
void ForceDragonKill(PlayerRecord& player) {
  ResetToLevelOne(player);
  PutInt16(player.Bytes, kDragonKills,
           static_cast<int16_t>(GetInt16(player.Bytes, kDragonKills) + 1));
}

void LowerStrength(PlayerRecord& player) {
  PutInt16(player.Bytes, kStrength, 1000);
}
void LowerDefense(PlayerRecord& player) {
  PutInt16(player.Bytes, kDefense, 800);
}
void LowerWeaponNumber(PlayerRecord& player) {
  PutInt16(player.Bytes, kWeaponNumber, 12);
}

// Number and name must stay in step: "Crystal Shard" is entry 12 of kWeapons.
void LesserWeapon(PlayerRecord& player) {
  PutInt16(player.Bytes, kWeaponNumber, 12);
  PutText(player.Bytes, kWeaponName, "Crystal Shard");
}

void LowerArmourNumber(PlayerRecord& player) {
  PutInt16(player.Bytes, kArmourNumber, 12);
}

void LesserArmour(PlayerRecord& player) {
  PutInt16(player.Bytes, kArmourNumber, 12);
  PutText(player.Bytes, kArmourName, "Magic Protection");
}

// RandomUpTo(11) gives 1 to 11, so level - 1 is always a valid row index. RollStats seeds again,
// so its draws start afresh from the clock instead of following on from the level's draw.
void RandomizePlayer(PlayerRecord& player) {
  SeedFromClock();
  int level = RandomUpTo(11);
  PutInt16(player.Bytes, kLevel, static_cast<int16_t>(level));
  RollStats(player, LevelRoll[level - 1]);
}

// The order of the draws is part of the roll: with the same seed the same
// record comes out.
void RollStats(PlayerRecord& player, const LevelRollRow& row) {
  auto put16 = [&player](Int16Field field, int32_t value) {
    PutInt16(player.Bytes, field, static_cast<int16_t>(value));
  };
  auto put8 = [&player](Int8Field field, int32_t value) {
    PutInt8(player.Bytes, field, static_cast<uint8_t>(value));
  };
  SeedFromClock();
  put16(kWord210, DrawBelow(4));
  // Level 3 has base 30 and range 31, which gives 30 to 60.
  put16(kPoolMax, row.PoolBase + DrawBelow(row.PoolRange));
  // Weapon and armour share a base and range but are drawn separately, so their numbers can
  // differ. The top row, 8 + 0 to 5, ends exactly at 13, the last name in the lists.
  put16(kWeaponNumber, row.ItemBase + DrawBelow(row.ItemRange));
  put16(kArmourNumber, row.ItemBase + DrawBelow(row.ItemRange));
  int32_t experience = row.ExperienceBase + DrawBelow(row.ExperienceRange);
  // The loop starts at 1 because the first draw is already in the sum. Level 8 has two draws:
  // 80000 + 0 to 60000, then 1 to 60000 more, so 80001 to 200000. Level 11 adds 58 and stays below
  // 7 million, well within 32 bits.
  for (int32_t i = 1; i < row.ExperienceDraws; ++i) {
    experience += DrawBelow(60000) + 1;
  }
  PutInt32(player.Bytes, kExperience, experience);
  put16(kDefense, row.DefenseBase + DrawBelow(row.DefenseRange));
  put16(kStrength, row.StrengthBase + DrawBelow(row.StrengthRange));
  // Reads back the maximum just stored, so it must come after kPoolMax; the pool lands between 1
  // and that maximum.
  put16(kPool, RandomUpTo(GetInt16(player.Bytes, kPoolMax)));
  put16(kWord103, 5);
  PutInt32(player.Bytes, kMoney, DrawBelow(row.MoneyRange));
  PutInt32(player.Bytes, kLong113, 0);
  put16(kWord121, row.Word121Base + DrawBelow(row.Word121Range));
  put16(kDragonMarkA, 0);
  put16(kWord125, 5);
  put8(kByte163, 5);
  put16(kWord156, row.Word156Base + DrawBelow(row.Word156Range));
  // The draws go to 214, 216, 215 and then 217, 219, 218, not in offset order. Sorting these lines
  // would give the fields each other's values for the same seed.
  put8(kByte214, row.GroupABase + DrawBelow(row.GroupARange));
  put8(kByte216, row.GroupABase + DrawBelow(row.GroupARange));
  put8(kByte215, row.GroupABase + DrawBelow(row.GroupARange));
  put8(kByte217, row.GroupBBase + DrawBelow(row.GroupBRange));
  put8(kByte219, row.GroupBBase + DrawBelow(row.GroupBRange));
  put8(kByte218, row.GroupBBase + DrawBelow(row.GroupBRange));
  put16(kWord227, RandomUpTo(10));
  put16(kWord229, 0);
  put8(kByte231, 1);
  put8(kByte232, 5);
  put16(kWord180, 0);
  put16(kWord166, RandomUpTo(15));
  // The names follow from the numbers already rolled and take no draw.
  int weapon = GetInt16(player.Bytes, kWeaponNumber);
  if (weapon >= 1 && weapon <= 13)
    PutText(player.Bytes, kWeaponName, WeaponName(weapon));
  int armour = GetInt16(player.Bytes, kArmourNumber);
  if (armour >= 1 && armour <= 13)
    PutText(player.Bytes, kArmourName, ArmourName(armour));
}
