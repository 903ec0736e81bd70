// The editor's key reader for commands and the delete confirmation.
#pragma once

#include <cstdint>
#include <string_view>

// Like GetKeyFrom: waits for a key that is in keys after upper-casing and
// returns it upper-cased. A key without a character (an arrow, a function
// key) arrives as 0 and a second code; both are dropped together, so F10
// (0, 'D') or Up (0, 'H') never act as a command letter.
uint8_t GetCommandKey(std::string_view keys);
