// The settings record and its nine penalty selections, kept by the rules of
// the penalty table: the selections each answer excludes, and how they are
// written to and read from the digits of line 2.
#include "setup/config_settings.h"

#include <array>

#include "lib/penalty_digits.h"

namespace {

// Entry number - 1 belongs to selection number, so the order here must agree with the selection
// numbers in the penalty table. It is not the digit order: RandomStats stands third but has digit
// 9.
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

void SetToN(ConfigSettings& settings, SelectionSet numbers) {
  for (int number = 1; number <= kPenaltySelections; ++number) {
    if (HasSelection(numbers, number)) PenaltySelection(settings, number) = "N";
  }
}

bool IsY(ConfigSettings& settings, int number) {
  return PenaltySelection(settings, number) == "Y";
}

}  // namespace

// The number is not checked and must be 1 to 9; 0 or 10 would index outside the table. Callers
// assign through the returned reference.
std::string& PenaltySelection(ConfigSettings& settings, int number) {
  return settings.*kSelections[number - 1];
}

void SelectPenalty(ConfigSettings& settings, int number,
                   const std::string& answer) {
  PenaltySelection(settings, number) = answer;
  if (answer == "Y") SetToN(settings, PenaltyOfSelection(number).Excludes);
}

bool AnyPenaltySelected(ConfigSettings& settings) {
  for (int number = 1; number <= kPenaltySelections; ++number) {
    if (IsY(settings, number)) return true;
  }
  return false;
}

// Selections "NNNYNYNNY" collect 4, 6 and 9, which become the line "358".
std::string BuildPenaltyDigits(ConfigSettings& settings) {
  SelectionSet selected = 0;
  for (int number = 1; number <= kPenaltySelections; ++number) {
    if (IsY(settings, number)) selected |= Selections({number});
  }
  return PenaltyDigitsLine(selected);
}

// Loading clears by LoadClears, not by the Excludes of SelectPenalty: digit 7 turns only
// DecreaseArmour to "N", while answering "Y" to its selection 8 also clears selections 1 to 3.
void ApplyPenaltyDigit(ConfigSettings& settings, char digit) {
  const Penalty* penalty = PenaltyOfDigit(digit);
  if (!penalty) return;
  PenaltySelection(settings, penalty->Selection) = "Y";
  SetToN(settings, penalty->LoadClears);
}
