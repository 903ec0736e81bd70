// Converts the earliest settings file to the first seven lines of today's
// CONFIG.DAT.
#include "upgrade/settings_converter.h"

#include <algorithm>
#include <cstdio>
#include <limits>

#include "lib/config_lines.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "platform/problem_lines.h"
#include "platform/version.h"

bool ParseLongInt(const std::string& text, int32_t& value) {
  size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }
  if (i == text.size()) return false;
  // Gathered as a negative number, which reaches one further than a
  // positive one: -2147483648 is a valid value.
  int64_t n = 0;
  for (; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
    n = n * 10 - (text[i] - '0');
    if (n < std::numeric_limits<int32_t>::min()) return false;
  }
  if (!negative) {
    n = -n;
    if (n > std::numeric_limits<int32_t>::max()) return false;
  }
  value = static_cast<int32_t>(n);
  return true;
}

static bool IsBlank(char c) { return static_cast<unsigned char>(c) <= 32; }

// The number that begins old line 2: blanks and line ends before it are
// skipped, so an empty line 2 takes the number from the line after; the rest
// of the line that holds it is passed over. At the end of the file (a Ctrl-Z
// is already taken as its end) the number is 0. The number is read from the
// characters themselves (a text file open for reading holds all of them in
// its buffer), not from a line cut to 255 characters, so blanks of any
// length before it and a number behind column 255 are read whole.
static int32_t ReadOldNumber(TextFile& config) {
  const std::string& text = config.buffer;
  size_t at = std::min(config.pos, text.size());
  while (at < text.size() && IsBlank(text[at])) ++at;
  if (at == text.size()) {
    config.pos = at;
    return 0;
  }
  const size_t start = at;
  while (at < text.size() && at - start < 32 && !IsBlank(text[at])) ++at;
  int32_t value = 0;
  const std::string item = text.substr(start, at - start);
  if (!ParseLongInt(item, value)) {
    // Only read from: the handle can go, for a caller that goes on.
    TextClose(config);
    const bool digits =
        item.find_first_not_of("+-0123456789") == std::string::npos;
    TellProblem("line 2 of " + AbsoluteHostPath(kConfigFileName) +
                ", the penalties, is " +
                (digits ? "a number beyond 2,147,483,647" : "no number") +
                " (read \"" + item +
                "\"): put the penalty digits there (like 358) and run "
                "vglconv again; nothing was changed");
    RunError(kInvalidNumericFormat,
             ErrorPlace(kOldSettingsRead, kOldConfigFileName));
  }
  const size_t line_end = text.find('\n', at);
  config.pos = line_end == std::string::npos ? text.size() : line_end + 1;
  return value;
}

OldSettings ReadOldSettings() {
  OldSettings old;
  TextFile config;
  CheckIo(TextOpen(config, kOldConfigFileName, TextMode::kRead),
          kOldSettingsRead, kOldConfigFileName);
  CheckIo(TextReadLine(config, old.LordPath), kOldSettingsRead,
          kOldConfigFileName);
  old.PenaltyDigits = ReadOldNumber(config);
  CheckIo(TextReadLine(config, old.Line3), kOldSettingsRead,
          kOldConfigFileName);
  CheckIo(TextReadLine(config, old.Line4), kOldSettingsRead,
          kOldConfigFileName);
  CheckIo(TextReadLine(config, old.Line5), kOldSettingsRead,
          kOldConfigFileName);
  CheckIo(TextClose(config), kOldSettingsRead, kOldConfigFileName);
  return old;
}

std::string BuildNewSettings(const OldSettings& old) {
  std::string text;
  for (const std::string& line :
       {old.LordPath, std::to_string(old.PenaltyDigits), old.Line4, old.Line3,
        old.Line5, std::string(), std::string("15,000,000")}) {
    text += line + "\r\n";
  }
  return text;
}

static bool IsDigit(char c) { return c >= '0' && c <= '9'; }

static bool IsThreshold(const std::string& line) {
  bool digit = false;
  for (char c : line) {
    if (IsDigit(c)) {
      digit = true;
    } else if (c != ',' && c != '.' && c != ' ') {
      return false;
    }
  }
  return digit;
}

bool IsCurrentSettings(const std::vector<std::string>& lines) {
  if (lines.size() < kWarnThresholdLine) return false;
  int32_t digits = 0;
  if (!ParseLongInt(lines[kPenaltyDigitsLine - 1], digits)) return false;
  const std::string& threshold = lines[kWarnThresholdLine - 1];
  if (IsThreshold(threshold)) return true;
  return threshold.empty() && lines.size() >= kPenalizeLowLevelsLine &&
         (lines[kPenalizeLowLevelsLine - 1] == "Y" ||
          lines[kPenalizeLowLevelsLine - 1] == "N");
}

// The file's lines as a text file gives them, for the test of its form. A
// failure is the run-time error, before anything is written.
static std::vector<std::string> ReadAllLines() {
  TextFile config;
  CheckIo(TextOpen(config, kOldConfigFileName, TextMode::kRead),
          kOldSettingsRead, kOldConfigFileName);
  std::vector<std::string> lines;
  while (!TextEof(config)) {
    std::string line;
    CheckIo(TextReadLine(config, line), kOldSettingsRead, kOldConfigFileName);
    lines.push_back(line);
  }
  CheckIo(TextClose(config), kOldSettingsRead, kOldConfigFileName);
  return lines;
}

bool ConvertSettings() {
  // A converter stopped in the middle of the replace left its temporary.
  CheckIo(FileClearReplaceTemp(kOldConfigFileName), kSettingsConvert,
          kOldConfigFileName);
  const int probe = FileProbe(kOldConfigFileName);
  if (probe == kDosFileNotFound || probe == kDosPathNotFound) {
    // The run-time error below stays the report; this says what to do.
    TellProblem(std::string(kConfigFileName) + " not found in " +
                AbsoluteHostPath(".") +
                ": start vglconv in the Vigilorn directory; nothing was "
                "changed");
  }
  if (IsCurrentSettings(ReadAllLines())) {
    std::fprintf(stderr,
                 "vglconv: %s is already in version %s's form (line 2 the "
                 "penalties, line 7 the warning threshold): it needs no "
                 "conversion; nothing was changed\n",
                 AbsoluteHostPath(kOldConfigFileName).c_str(),
                 kFileFormVersion);
    std::fflush(stderr);
    return false;
  }
  const OldSettings old = ReadOldSettings();
  // The old content stays whole on disk until the new one is complete.
  CheckIo(FileReplace(kOldConfigFileName, BuildNewSettings(old)),
          kSettingsConvert, kOldConfigFileName);
  return true;
}
