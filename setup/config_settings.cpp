// The settings record and the penalty rules: which selections exclude which,
// and how they are written to and read from the digits of line 2.
#include "setup/config_settings.h"

#include <array>
#include <vector>

namespace {

constexpr std::array<std::string ConfigSettings::*, kPenaltySelections>
    kSelections = {
        &ConfigSettings::ResetUser,
        &ConfigSettings::ForceKillDragon,
        &ConfigSettings::RandomStats,
        &ConfigSettings::DecreaseStrength,
        &ConfigSettings::DecreaseDefense,
        &ConfigSettings::DecreaseWeaponStrength,
        &ConfigSettings::DecreaseWeapon,
        &ConfigSettings::DecreaseArmourStrength,
        &ConfigSettings::DecreaseArmour,
};

// What a "Y" answer to each selection sets to "N". Reset, forced kill and
// random stats stand alone; the weapon pair (6, 7) and the armour pair
// (8, 9) each allow one of the two.
const std::vector<int> kExcludedBy[kPenaltySelections] = {
    {2, 3, 4, 5, 6, 7, 8, 9},  // 1 ResetUser
    {1, 3, 4, 5, 6, 7, 8, 9},  // 2 ForceKillDragon
    {1, 2, 4, 5, 6, 7, 8, 9},  // 3 RandomStats
    {1, 2, 3},                 // 4 DecreaseStrength
    {1, 2, 3},                 // 5 DecreaseDefense
    {1, 2, 3, 7},              // 6 DecreaseWeaponStrength
    {1, 2, 3, 6},              // 7 DecreaseWeapon
    {1, 2, 3, 9},              // 8 DecreaseArmourStrength
    {1, 2, 3, 8},              // 9 DecreaseArmour
};

// What each digit '1'..'9' of line 2 does when loaded: the selection it
// sets to "Y" and those it sets to "N". This is not the inverse of the
// exclusions above: a lower combinable digit clears the higher ones, which
// a line written in rising order has not set yet. Hand-written lines follow
// it exactly, character by character.
struct DigitRule {
  int Selection;
  std::vector<int> Cleared;
};
const DigitRule kDigitRules[9] = {
    {1, {2, 3, 4, 5, 6, 7, 8, 9}},  // '1'
    {2, {1, 3, 4, 5, 6, 7, 8, 9}},  // '2'
    {4, {1, 2, 3, 5, 6, 7, 8, 9}},  // '3'
    {5, {1, 2, 3, 6, 7, 8, 9}},     // '4'
    {6, {1, 2, 3, 7, 8, 9}},        // '5'
    {7, {1, 2, 3, 8, 9}},           // '6'
    {8, {9}},                       // '7'
    {9, {}},                        // '8'
    {3, {1, 2, 4, 5, 6, 7, 8, 9}},  // '9'
};

void SetToN(ConfigSettings& settings, const std::vector<int>& numbers) {
  for (int number : numbers) PenaltySelection(settings, number) = "N";
}

bool IsY(ConfigSettings& settings, int number) {
  return PenaltySelection(settings, number) == "Y";
}

}  // namespace

std::string& PenaltySelection(ConfigSettings& settings, int number) {
  return settings.*kSelections[number - 1];
}

void SelectPenalty(ConfigSettings& settings, int number,
                   const std::string& answer) {
  PenaltySelection(settings, number) = answer;
  if (answer == "Y") SetToN(settings, kExcludedBy[number - 1]);
}

bool AnyPenaltySelected(ConfigSettings& settings) {
  for (int number = 1; number <= kPenaltySelections; ++number) {
    if (IsY(settings, number)) return true;
  }
  return false;
}

std::string BuildPenaltyDigits(ConfigSettings& settings) {
  if (IsY(settings, 1)) return "1";
  if (IsY(settings, 2)) return "2";
  if (IsY(settings, 3)) return "9";
  // Selections 4..9 carry the digits 3..8.
  std::string digits;
  for (int number = 4; number <= kPenaltySelections; ++number) {
    if (IsY(settings, number)) digits += static_cast<char>('0' + number - 1);
  }
  return digits;
}

void ApplyPenaltyDigit(ConfigSettings& settings, char digit) {
  if (digit < '1' || digit > '9') return;
  const DigitRule& rule = kDigitRules[digit - '1'];
  PenaltySelection(settings, rule.Selection) = "Y";
  SetToN(settings, rule.Cleared);
}
