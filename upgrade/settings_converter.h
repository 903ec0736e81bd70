// The settings converter: rewrites the earliest form of Config.dat (five
// lines) as lines 1 to 7 of today's CONFIG.DAT (lib/config_lines.h has both
// forms). Uses only the platform layer and that header of constants.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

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

// Whether lines (the file's lines) are already today's form, which the
// conversion would spoil (names swapped back, lines 6 on lost): at least
// seven lines, line 2 a number, and line 7 a warning threshold (digits, with
// commas, periods or blanks between them), or an empty line 7 followed by
// vglsetup's "Y" or "N" on line 8. The earliest form has five lines; what
// follows them there is never such a pair.
bool IsCurrentSettings(const std::vector<std::string>& lines);

// Reads Config.dat and replaces it, in one step, by the seven new lines.
// First removes the temporary of that replace that a converter stopped in
// the middle of it left behind. A file already in today's form is left as it
// is, told on standard error: false.
bool ConvertSettings();
