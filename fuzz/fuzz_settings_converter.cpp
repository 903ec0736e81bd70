// The settings converter over any old Config.dat, and its number parser
// over any text. What it writes must read back in the nightly program as
// the settings it took from the old file.
#include <cstdint>
#include <limits>
#include <string>

#include "fuzz/fuzz_support.h"
#include "nightly/nightly_state.h"
#include "nightly/settings.h"
#include "platform/errors.h"
#include "upgrade/settings_converter.h"

namespace {

constexpr char kCtrlZ = 26;

bool IsBlank(char c) { return static_cast<unsigned char>(c) <= 32; }

// The converter stops with the run-time error when the first word after
// line 1 (blanks and line ends before it skipped, at most 32 characters)
// is not a number. That is its answer to such a file.
bool OldNumberReadable(std::string text) {
  text = text.substr(0, text.find(kCtrlZ));
  size_t nl = text.find('\n');
  size_t at = nl == std::string::npos ? text.size() : nl + 1;
  while (at < text.size() && IsBlank(text[at])) ++at;
  if (at == text.size()) return true;
  size_t start = at;
  while (at < text.size() && at - start < 32 && !IsBlank(text[at])) ++at;
  int32_t ignored = 0;
  return ParseLongInt(text.substr(start, at - start), ignored);
}

// A signed decimal number and nothing else, within 32 bits.
void CheckParseLongInt(const std::string& text) {
  size_t digits_from = !text.empty() && (text[0] == '+' || text[0] == '-');
  bool digits_only =
      text.size() > digits_from &&
      text.find_first_not_of("0123456789", digits_from) == std::string::npos;
  int64_t value = 0;
  bool in_range = false;
  if (digits_only) {
    size_t first = text.find_first_not_of('0', digits_from);
    std::string digits = first == std::string::npos ? "0" : text.substr(first);
    if (digits.size() <= 11) {
      value = std::stoll(digits) * (text[0] == '-' ? -1 : 1);
      in_range = value >= std::numeric_limits<int32_t>::min() &&
                 value <= std::numeric_limits<int32_t>::max();
    }
  }
  int32_t parsed = 0;
  FUZZ_CHECK(ParseLongInt(text, parsed) == in_range);
  if (in_range) FUZZ_CHECK(parsed == value);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  CheckParseLongInt(text);

  FreshScratchDir();
  FUZZ_CHECK(WriteHostFile("Config.dat", text));
  if (!OldNumberReadable(text)) {
    // Run-time error 106 before anything is written, unless the file is
    // in today's form already and so left alone.
    try {
      FUZZ_CHECK(!ConvertSettings());
    } catch (const ProgramStop& stop) {
      FUZZ_CHECK(stop.exit_code == 106);
      FUZZ_CHECK(stop.place == "ReadOldSettings (Config.dat)");
    }
    FUZZ_CHECK(ReadHostFile("Config.dat") == text);
    return 0;
  }
  OldSettings old;
  bool converted = false;
  const bool stopped = StoppedAsAProgramStops([&] {
    old = ReadOldSettings();
    converted = ConvertSettings();
  });
  // A file already in today's form, or one whose conversion stopped, is
  // left as it was.
  if (stopped || !converted) {
    FUZZ_CHECK(ReadHostFile("Config.dat") == text);
    return 0;
  }

  NightlySettings settings;
  FUZZ_CHECK(!StoppedAsAProgramStops([&] { ReadSettings(settings); }));
  FUZZ_CHECK(settings.LordPath == old.LordPath);
  FUZZ_CHECK(settings.PenaltyIsNumber);
  FUZZ_CHECK(settings.PenaltyDigits == old.PenaltyDigits);
  FUZZ_CHECK(settings.GracePeriod == old.Line5);
  std::string threshold_text;
  FUZZ_CHECK(ThresholdFromText(settings.WarnThreshold, threshold_text) ==
             15000000);
  return 0;
}
