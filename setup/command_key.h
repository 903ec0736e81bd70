// Reading a command key from a menu's key set.
#pragma once

#include <cstdint>
#include <string_view>

// Like GetKeyFrom: waits for a key that, upper-cased, is in keys, and
// returns it upper-cased. A key without a character (an arrow, a function
// key) arrives as 0 and a second code; both are passed over together, so
// the second code (72 'H' for Up, 83 'S' for Del...) never acts as a letter.
uint8_t GetCommandKey(std::string_view keys);
