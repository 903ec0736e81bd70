// The settings record and the penalty rules: which selections exclude which,
// and how they are written to and read from the digits of line 2.
#include "setup/config_settings.h"

#include <array>
#include <initializer_list>

ConfigSettings Settings;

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

void SetToN(std::initializer_list<int> numbers) {
  for (int number : numbers) PenaltySelection(Settings, number) = "N";
}

bool IsY(int number) { return PenaltySelection(Settings, number) == "Y"; }

}  // namespace

std::string& PenaltySelection(ConfigSettings& settings, int number) {
  return settings.*kSelections[number - 1];
}

void SelectPenalty(int number, const std::string& answer) {
  PenaltySelection(Settings, number) = answer;
  if (answer != "Y") return;
  // Reset, forced kill and random stats stand alone; the weapon pair (6, 7)
  // and the armour pair (8, 9) each allow one of the two.
  switch (number) {
    case 1:
      SetToN({2, 3, 4, 5, 6, 7, 8, 9});
      break;
    case 2:
      SetToN({1, 3, 4, 5, 6, 7, 8, 9});
      break;
    case 3:
      SetToN({1, 2, 4, 5, 6, 7, 8, 9});
      break;
    case 4:
      SetToN({1, 2, 3});
      break;
    case 5:
      SetToN({1, 2, 3});
      break;
    case 6:
      SetToN({1, 2, 3, 7});
      break;
    case 7:
      SetToN({1, 2, 3, 6});
      break;
    case 8:
      SetToN({1, 2, 3, 9});
      break;
    case 9:
      SetToN({1, 2, 3, 8});
      break;
  }
}

bool AnyPenaltySelected() {
  for (int number = 1; number <= kPenaltySelections; ++number) {
    if (IsY(number)) return true;
  }
  return false;
}

std::string BuildPenaltyDigits() {
  if (IsY(1)) return "1";
  if (IsY(2)) return "2";
  if (IsY(3)) return "9";
  // Selections 4..9 carry the digits 3..8.
  std::string digits;
  for (int number = 4; number <= kPenaltySelections; ++number) {
    if (IsY(number)) digits += static_cast<char>('0' + number - 1);
  }
  return digits;
}

void ApplyPenaltyDigit(char digit) {
  // The loading table is not the inverse of SelectPenalty's exclusions: a
  // lower combinable digit clears the higher ones, which a line written in
  // rising order has not yet set. Hand-written lines follow it exactly.
  switch (digit) {
    case '1':
      Settings.ResetUser = "Y";
      SetToN({2, 3, 4, 5, 6, 7, 8, 9});
      break;
    case '2':
      Settings.ForceKillDragon = "Y";
      SetToN({1, 3, 4, 5, 6, 7, 8, 9});
      break;
    case '3':
      Settings.DecreaseStrength = "Y";
      SetToN({1, 2, 3, 5, 6, 7, 8, 9});
      break;
    case '4':
      Settings.DecreaseDefense = "Y";
      SetToN({1, 2, 3, 6, 7, 8, 9});
      break;
    case '5':
      Settings.DecreaseWeaponStrength = "Y";
      SetToN({1, 2, 3, 7, 8, 9});
      break;
    case '6':
      Settings.DecreaseWeapon = "Y";
      SetToN({1, 2, 3, 8, 9});
      break;
    case '7':
      Settings.DecreaseArmourStrength = "Y";
      SetToN({9});
      break;
    case '8':
      Settings.DecreaseArmour = "Y";
      break;
    case '9':
      Settings.RandomStats = "Y";
      SetToN({1, 2, 4, 5, 6, 7, 8, 9});
      break;
    default:
      break;
  }
}
