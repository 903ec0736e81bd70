// The settings record of the setup program and the rules that keep its nine
// penalty selections consistent, with their encoding as the digits of
// CONFIG.DAT's line 2.
#pragma once

#include <string>

#include "lib/penalty_digits.h"

// Every field is a text as the screens and CONFIG.DAT hold it. The
// one-character settings hold "Y", "N", or what a hand-edited or short
// CONFIG.DAT gave them (its first character, "" for an empty or missing
// line); an empty penalty selection means "not set" and counts as not Y.
// Each field is the CONFIG.DAT line of its name (lib/config_lines.h); the
// nine selections, ResetUser to DecreaseArmour, are the penalty digits.
struct ConfigSettings {
  std::string LordPath;                // as typed; upper-cased when saved
  std::string ResetUser;               // selection 1, digit 1
  std::string ForceKillDragon;         // selection 2, digit 2
  std::string RandomStats;             // selection 3, digit 9
  std::string DecreaseStrength;        // selection 4, digit 3
  std::string DecreaseDefense;         // selection 5, digit 4
  std::string DecreaseWeaponStrength;  // selection 6, digit 5
  std::string DecreaseWeapon;          // selection 7, digit 6
  std::string DecreaseArmourStrength;  // selection 8, digit 7
  std::string DecreaseArmour;          // selection 9, digit 8
  std::string BbsName;
  std::string SysopName;
  std::string GracePeriod;        // one character
  std::string ReservedLine;       // not used by the system, kept as read
  std::string WarnThreshold;      // not checked to be a number
  std::string PenalizeLowLevels;  // one character
  // One character. Written std::string("N") where set: GCC 12 warns
  // falsely (-Wrestrict) on the bare literal at those places.
  std::string RunInMaintenance;
  std::string ProgramDir;  // the Vigilorn directory, upper-cased
};

constexpr int kPenaltySelections = kPenaltyCount;

// Selection 1..9 of the settings, in the order they are held and shown.
std::string& PenaltySelection(ConfigSettings& settings, int number);

// Stores answer ("Y" or "N") in selection number; a "Y" also sets every
// selection it excludes to "N" (the last answer wins).
void SelectPenalty(ConfigSettings& settings, int number,
                   const std::string& answer);

// True when at least one selection is exactly "Y".
bool AnyPenaltySelected(ConfigSettings& settings);

// Line 2 of CONFIG.DAT for the selections that are exactly "Y".
std::string BuildPenaltyDigits(ConfigSettings& settings);

// One character of line 2 as it is loaded: the selection of its digit
// becomes "Y", those its digit clears "N"; anything but 1..9 does nothing.
void ApplyPenaltyDigit(ConfigSettings& settings, char digit);
