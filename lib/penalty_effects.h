// What each penalty does to LORD's player record: the nine single
// penalties that the digits of the penalty number select, the common reset
// two of them share, and the random re-roll of level and statistics.
#pragma once

#include <array>
#include <cstdint>

#include "lib/player_record.h"

// One row of the re-roll table, in the order the stat roll takes it.
struct LevelRollRow {
  int32_t PoolRange, PoolBase;
  int32_t ItemRange, ItemBase;
  int32_t ExperienceRange, ExperienceBase;
  int32_t DefenseRange, DefenseBase;
  int32_t StrengthRange, StrengthBase;
  int32_t MoneyRange;
  int32_t Word121Range, Word121Base;
  int32_t Word156Range, Word156Base;
  int32_t GroupARange, GroupABase;
  int32_t GroupBRange, GroupBBase;
  int32_t ExperienceDraws;  // extra experience draws + 1
};

// Rows for levels 1 to 11 (index 0 is level 1).
extern const std::array<LevelRollRow, 11> LevelRoll;

// Each sets the fixed values of its penalty, whatever the fields held.
// ResetToLevelOne is the common reset that ResetPlayer and ForceDragonKill
// share; ResetPlayer also clears fields the forced kill leaves alone.
void ResetToLevelOne(PlayerRecord& player);
void ResetPlayer(PlayerRecord& player);
void ForceDragonKill(PlayerRecord& player);
void LowerStrength(PlayerRecord& player);
void LowerDefense(PlayerRecord& player);
void LowerWeaponNumber(PlayerRecord& player);  // the name stays
void LesserWeapon(PlayerRecord& player);
void LowerArmourNumber(PlayerRecord& player);  // the name stays
void LesserArmour(PlayerRecord& player);
// A random level 1 to 11 and RollStats with its row, seeded from the clock.
void RandomizePlayer(PlayerRecord& player);
void RollStats(PlayerRecord& player, const LevelRollRow& row);

// The weapon and armour names of numbers 1 to 13 ("" outside).
const char* WeaponName(int number);
const char* ArmourName(int number);
