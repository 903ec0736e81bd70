// Reading the settings the nightly program needs from CONFIG.DAT, and the
// two numbers it makes of them: the threshold and the penalty number.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

struct NightlySettings;

// Reads CONFIG.DAT's lines up to PenalizeLowLevels into settings; missing
// lines read as empty texts. When the penalty digits line is not a number,
// reading stops there and settings.PenaltyIsNumber is false. Returns 0, or
// the DOS error of an open that failed although the file was just found (no
// handles left, say): the settings are then all empty and must not be used.
int ReadSettings(NightlySettings& settings);

// The penalty digits line: blanks, an optional sign and at least one digit, the
// rest of the line skipped. False when the line does not start so, or the
// number does not fit 32 bits.
bool ParsePenaltyNumber(std::string_view line, int32_t& number);

// The WarnThreshold line: the characters 0 to 9 in their order, the others
// dropped. No digits give 0. A number beyond the 32-bit range gives the largest
// value (the run refuses such a line first: ThresholdInRange); text is the
// number as the sysop typed it, for the report.
int32_t ThresholdFromText(std::string_view line, std::string& text);

// Whether the digits of the WarnThreshold line make a number of at most
// 2,147,483,647, the largest experience a player can have. One beyond it is
// a typing error that would warn nobody, night after night, in silence.
bool ThresholdInRange(std::string_view line);
