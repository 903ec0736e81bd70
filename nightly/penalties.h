// The penalties: the nine single penalties that the digits of the penalty
// number select, and the random re-roll of level and statistics. All work on
// the nightly program's current player record (Night.player).
#pragma once

#include <array>
#include <cstdint>
#include <string>

// One row of the re-roll table, in the order the stat roll takes it.
struct LevelRollRow {
  int32_t pool_range, pool_base;
  int32_t item_range, item_base;
  int32_t experience_range, experience_base;
  int32_t defense_range, defense_base;
  int32_t strength_range, strength_base;
  int32_t money_range;
  int32_t word121_range, word121_base;
  int32_t word156_range, word156_base;
  int32_t group_a_range, group_a_base;
  int32_t group_b_range, group_b_base;
  int32_t experience_draws;  // extra experience draws + 1
};

// Rows for levels 1 to 11 (index 0 is level 1).
extern const std::array<LevelRollRow, 11> LevelRoll;

// The console line, the run-log entry, then each digit's routine in order.
void ApplyPenalties();

// The console line for a player whose days have run out, the same for a
// penalty and for the grace period that stands in for one.
void ShowPenalizing(const std::string& name);

void ResetToLevelOne();
void ResetPlayer();        // digit 1
void ForceDragonKill();    // digit 2
void LowerStrength();      // digit 3
void LowerDefense();       // digit 4
void LowerWeaponNumber();  // digit 5
void LesserWeapon();       // digit 6
void LowerArmourNumber();  // digit 7
void LesserArmour();       // digit 8
void RandomizePlayer();    // digit 9
void RollStats(const LevelRollRow& row);

// The weapon and armour names of numbers 1 to 13 ("" outside).
const char* WeaponName(int number);
const char* ArmourName(int number);
