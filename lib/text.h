// Text, number, date and file helpers shared by every program. A text is at
// most 255 characters of code page 437; CutText is the one place that cuts.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/files.h"

constexpr size_t kMaxText = 255;

// Cuts a text to the 255 characters a text can hold.
std::string CutText(std::string text);

uint8_t GetKeyFrom(std::string_view keys);
// GetKeyFrom for command letters: a key without a character (an arrow, a
// function key) arrives as 0 and a second code, and both are passed over
// together, so F10 (0, 'D') or Up (0, 'H') never act as a command.
uint8_t GetCommandKey(std::string_view keys);
std::string LineInput(std::string_view initial, int maximum);
int32_t NumberInput(int32_t initial);
std::string IntToStr(int32_t n);
int32_t StrToInt(std::string_view text);
std::string DateString();
std::string TimeString();
std::string UpperCase(std::string_view text);
int RandomUpTo(int n);
uint8_t Toggle(uint8_t flag);  // 1 gives 0, any other value gives 1
bool FileExists(std::string_view dos_name);
// Writes text as a word-wrapped paragraph, each line indented by two spaces.
// Returns the DOS error number of the first failed write (0 when all went
// well); the caller reports it, naming the file.
int WriteWrapped(TextFile& file, std::string_view text, int width);
