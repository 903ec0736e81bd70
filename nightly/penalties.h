// The penalties: the nine single penalties that the digits of the penalty
// number select, and the random re-roll of level and statistics, each on the
// player record it is given.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "lib/player_record.h"

struct NightlySettings;
struct PlayerInHand;
struct RunLog;
struct NightPlan;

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

// The console line, the run-log entry, then each digit's routine in order,
// on the player in hand.
void ApplyPenalties(const NightlySettings& settings, PlayerInHand& hand,
                    RunLog& log, NightPlan& plan);

// The console line for player player_index whose days have run out, the
// same for a penalty and for the grace period that stands in for one.
void ShowPenalizing(int player_index, const std::string& name);

void ResetToLevelOne(PlayerRecord& player);
void ResetPlayer(PlayerRecord& player);        // digit 1
void ForceDragonKill(PlayerRecord& player);    // digit 2
void LowerStrength(PlayerRecord& player);      // digit 3
void LowerDefense(PlayerRecord& player);       // digit 4
void LowerWeaponNumber(PlayerRecord& player);  // digit 5
void LesserWeapon(PlayerRecord& player);       // digit 6
void LowerArmourNumber(PlayerRecord& player);  // digit 7
void LesserArmour(PlayerRecord& player);       // digit 8
void RandomizePlayer(PlayerRecord& player);    // digit 9
void RollStats(PlayerRecord& player, const LevelRollRow& row);

// The weapon and armour names of numbers 1 to 13 ("" outside).
const char* WeaponName(int number);
const char* ArmourName(int number);
