// Signed 32-bit numbers as decimal text, and back.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

std::string IntToStr(int32_t n);
// Leading blanks, a sign, then digits only, within the 32-bit range; any
// other text gives 0.
int32_t StrToInt(std::string_view text);

// Whether a typed warning threshold is an experience the nightly run can
// use: empty (read as 0), or digits that commas, periods or blanks may
// group, together at most 2,147,483,647. "15M" would be read as 15.
bool IsExperienceText(std::string_view text);
