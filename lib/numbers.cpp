// Numbers as decimal text.
#include "lib/numbers.h"

#include <cstdint>

std::string IntToStr(int32_t n) { return std::to_string(n); }

int32_t StrToInt(std::string_view text) {
  size_t i = text.find_first_not_of(' ');
  if (i == std::string_view::npos) return 0;
  bool negative = false;
  if (text[i] == '+' || text[i] == '-') {
    negative = text[i] == '-';
    ++i;
  }
  if (i == text.size()) return 0;
  // The magnitude is built in 64 bits so that the one value whose magnitude
  // is beyond the positive range, -2147483648, still fits.
  int64_t value = 0;
  for (; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') return 0;
    value = value * 10 + (text[i] - '0');
    if (value > 2147483648LL) return 0;
  }
  if (negative) value = -value;
  if (value > INT32_MAX) return 0;
  return static_cast<int32_t>(value);
}

bool IsExperienceText(std::string_view text) {
  int64_t value = 0;
  for (char c : text) {
    if (c >= '0' && c <= '9') {
      value = value * 10 + (c - '0');
      if (value > INT32_MAX) return false;
    } else if (c != ',' && c != '.' && c != ' ') {
      return false;
    }
  }
  return true;
}
