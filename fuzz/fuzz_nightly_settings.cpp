// CONFIG.DAT as the nightly program reads it, and the two numbers it makes
// of its lines.
#include <cstdint>
#include <limits>
#include <string>

#include "fuzz/fuzz_support.h"
#include "lib/text.h"
#include "nightly/nightly_state.h"
#include "nightly/settings.h"

namespace {

constexpr int64_t kMax = std::numeric_limits<int32_t>::max();

// Digits as a number, leading zeros dropped; -1 when more than 18 of them
// are left (far beyond 32 bits either way).
int64_t DigitsValue(const std::string& digits) {
  size_t first = digits.find_first_not_of('0');
  if (first == std::string::npos) return 0;
  if (digits.size() - first > 18) return -1;
  return std::stoll(digits.substr(first));
}

// The threshold is the digits of the line as one number, or the largest
// value when that number does not fit; the text is the number.
void CheckThreshold(const std::string& line) {
  std::string digits;
  for (char c : line) {
    if (c >= '0' && c <= '9') digits += c;
  }
  int64_t value = DigitsValue(digits);
  std::string text;
  int32_t threshold = ThresholdFromText(line, text);
  if (value < 0 || value > kMax) {
    FUZZ_CHECK(threshold == kMax);
    FUZZ_CHECK(digits.ends_with(text) && !text.starts_with("0"));
  } else {
    FUZZ_CHECK(threshold == value);
    FUZZ_CHECK(text == std::to_string(value));
  }
}

// Line 2: blanks, a sign, digits, then anything; the number within 32 bits.
void CheckPenaltyNumber(const std::string& line) {
  size_t i = line.find_first_not_of(" \t");
  if (i == std::string::npos) i = line.size();
  bool negative = i < line.size() && line[i] == '-';
  if (i < line.size() && (line[i] == '-' || line[i] == '+')) ++i;
  size_t end = line.find_first_not_of("0123456789", i);
  std::string digits = line.substr(i, end == std::string::npos ? end : end - i);
  int64_t value = DigitsValue(digits);
  if (negative) value = -value;
  bool valid = !digits.empty() && DigitsValue(digits) >= 0 &&
               value >= -kMax - 1 && value <= kMax;
  int32_t number = 0;
  bool parsed = ParsePenaltyNumber(line, number);
  FUZZ_CHECK(parsed == valid);
  if (parsed) FUZZ_CHECK(number == value);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FreshScratchDir();
  FUZZ_CHECK(WriteHostFile(
      "CONFIG.DAT", std::string(reinterpret_cast<const char*>(data), size)));
  NightlySettings settings;
  const std::string config(reinterpret_cast<const char*>(data), size);
  const bool stopped = StoppedAsAProgramStops([&] { ReadSettings(settings); });
  // Reading the settings never changes CONFIG.DAT.
  FUZZ_CHECK(ReadHostFile("CONFIG.DAT") == config);
  if (stopped) return 0;
  for (const std::string* line :
       {&settings.LordPath, &settings.GracePeriod, &settings.WarnThreshold,
        &settings.PenalizeLowLevels}) {
    FUZZ_CHECK(line->size() <= kMaxText);
  }
  if (!settings.PenaltyIsNumber) {
    FUZZ_CHECK(settings.GracePeriod.empty() && settings.WarnThreshold.empty());
  }
  CheckThreshold(settings.WarnThreshold);
  // The line itself, uncut: a line of any length is taken whole here.
  std::string whole(reinterpret_cast<const char*>(data), size);
  CheckThreshold(whole);
  CheckPenaltyNumber(whole);
  return 0;
}
