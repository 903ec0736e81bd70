// Key and line input on the console: a key from a set, a command letter, and
// a line or a number edited with echo and Backspace.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Waits for a key that is in keys after upper-casing (only a..z change);
// returns it upper-cased.
uint8_t GetKeyFrom(std::string_view keys);
// GetKeyFrom for command letters: a key without a character (an arrow, a
// function key) arrives as 0 and a second code, and both are passed over
// together, so F10 (0, 'D') or Up (0, 'H') never act as a command.
uint8_t GetCommandKey(std::string_view keys);
// Edits a line that starts as initial, up to Enter or the maximum-th
// character; the line is ended on the console.
std::string LineInput(std::string_view initial, int maximum);
// Edits a number that starts as initial (digits only), up to Enter.
int32_t NumberInput(int32_t initial);
