// The settings converter: rewrites the earliest form of Config.dat (five
// lines) as lines 1 to 7 of today's CONFIG.DAT (lib/config_lines.h has both
// forms). Uses only the platform layer and that header of constants.
#pragma once

#include <cstdint>
#include <string>

// DOS's "invalid numeric format" run-time error, for a line 2 that is not a
// number.
constexpr int kInvalidNumericFormat = 106;

// What the converter takes from the old file.
struct OldSettings {
  std::string LordPath;   // old line 1
  int32_t PenaltyDigits;  // the number that starts old line 2
  std::string Line3;      // the sysop's name
  std::string Line4;      // the BBS name
  std::string Line5;      // the grace-period setting
};

// Converts a text as a signed 32-bit decimal number: an optional sign, then
// at least one digit, nothing else, within range. False otherwise.
bool ParseLongInt(const std::string& text, int32_t& value);

// Reads the old file; a failure ends the program before anything is written.
OldSettings ReadOldSettings();

// The seven new lines, each ended by CR LF.
std::string BuildNewSettings(const OldSettings& old);

// Reads Config.dat and replaces it, in one step, by the seven new lines.
// First removes the temporary of that replace that a converter stopped in
// the middle of it left behind.
void ConvertSettings();
