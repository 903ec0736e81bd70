// CONFIG.DAT as the nightly program reads it: the lines up to
// PenalizeLowLevels, by position (lib/config_lines.h).
#include "nightly/settings.h"

#include <limits>

#include "lib/config_lines.h"
#include "lib/numbers.h"
#include "nightly/nightly_state.h"
#include "platform/files.h"

// A file that did not open gives an empty line here, so ReadSettings can make the same reads
// either way.
static std::string ReadConfigLine(TextFile& file) {
  std::string line;
  if (TextIsOpen(file)) TextReadLine(file, line);
  return line;
}

int ReadSettings(NightlySettings& settings) {
  TextFile file;
  // The file was just found; should the open still fail, every line reads
  // as empty, and the caller tells the open's failure.
  const int opened = TextOpen(file, kConfigFileName, TextMode::kRead);
  settings.LordPath = ReadConfigLine(file);
  // The parser only views the line; the temporary string lives until this whole statement ends,
  // which is long enough.
  settings.PenaltyIsNumber =
      ParsePenaltyNumber(ReadConfigLine(file), settings.PenaltyDigits);
  if (settings.PenaltyIsNumber) {
    // The lines are known by position alone, so an unused one must still be read: without this
    // read GracePeriod would take the wrong line.
    ReadConfigLine(file);  // BbsName
    ReadConfigLine(file);  // SysopName
    settings.GracePeriod = ReadConfigLine(file);
    ReadConfigLine(file);  // reserved
    settings.WarnThreshold = ReadConfigLine(file);
    settings.PenalizeLowLevels = ReadConfigLine(file);
  }
  TextClose(file);
  return opened;
}

bool ParsePenaltyNumber(std::string_view line, int32_t& number) {
  size_t i = 0;
  while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
  bool negative = false;
  if (i < line.size() && (line[i] == '+' || line[i] == '-')) {
    negative = line[i] == '-';
    ++i;
  }
  // Kept to tell a bare sign or an empty line, where i never moves on, from a real number.
  size_t first_digit = i;
  int64_t value = 0;
  for (; i < line.size() && line[i] >= '0' && line[i] <= '9'; ++i) {
    value = value * 10 + (line[i] - '0');
    // The limit is one above the largest value because the sign is applied later: 2147483648 must
    // pass here for "-2147483648" to be read. Checking after each digit also keeps value far from
    // overflowing 64 bits.
    if (value > int64_t{std::numeric_limits<int32_t>::max()} + 1) return false;
  }
  if (i == first_digit) return false;
  if (negative) value = -value;
  // Without a minus, 2147483648 is refused here. number is set only after this last check, so a
  // refused line leaves it as it was.
  if (value > std::numeric_limits<int32_t>::max()) return false;
  number = static_cast<int32_t>(value);
  return true;
}

int32_t ThresholdFromText(std::string_view line, std::string& text) {
  std::string digits;
  for (char c : line) {
    if (c >= '0' && c <= '9') digits += c;
  }
  // Leading zeros go first, so that the length tells the size: "000,000,000,000,042" becomes "42".
  size_t first = digits.find_first_not_of('0');
  std::string significant =
      first == std::string::npos ? "" : digits.substr(first);
  // Between two texts of ten digits the order of characters is the order of numbers, so
  // "2147483648" is caught before any conversion.
  if (significant.size() > 10 ||
      (significant.size() == 10 && significant > "2147483647")) {
    text = significant;
    return std::numeric_limits<int32_t>::max();
  }
  int32_t threshold = StrToInt(significant);  // "" gives 0
  text = IntToStr(threshold);
  return threshold;
}

bool ThresholdInRange(std::string_view line) {
  std::string text;
  const int32_t threshold = ThresholdFromText(line, text);
  // The largest value is returned both for itself and for anything beyond, so only text tells them
  // apart.
  return threshold != std::numeric_limits<int32_t>::max() ||
         text == "2147483647";
}
