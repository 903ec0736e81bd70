// Text, number, date and file helpers: key and line input on the console,
// number and date formatting, the file test and the paragraph writer.
#include "lib/text.h"

#include <algorithm>
#include <cstdio>

#include "platform/clock.h"
#include "platform/random.h"
#include "platform/terminal.h"

std::string CutText(std::string text) {
  if (text.size() > kMaxText) text.resize(kMaxText);
  return text;
}

// The key upper-cased (only a..z change), when it is in keys; else -1.
static int KeyOfSet(uint8_t key, std::string_view keys) {
  if (key >= 'a' && key <= 'z') key = key - 'a' + 'A';
  if (keys.find(static_cast<char>(key)) == std::string_view::npos) return -1;
  return key;
}

uint8_t GetKeyFrom(std::string_view keys) {
  for (;;) {
    int key = KeyOfSet(ConReadKey(), keys);
    if (key >= 0) return static_cast<uint8_t>(key);
  }
}

uint8_t GetCommandKey(std::string_view keys) {
  for (;;) {
    uint8_t read = ConReadKey();
    if (read == 0) {
      ConReadKey();  // the code naming the key: not a letter
      continue;
    }
    int key = KeyOfSet(read, keys);
    if (key >= 0) return static_cast<uint8_t>(key);
  }
}

namespace {

// Backspace on the console moves left without erasing, so the character is
// overwritten with a space and the cursor put back.
void EraseLast(std::string& buffer) {
  if (buffer.empty()) return;
  buffer.pop_back();
  ConWrite("\b \b");
}

// Appends and echoes a typed character. A full text keeps nothing more, and
// then nothing is echoed either, so the screen always shows the buffer.
void Append(std::string& buffer, uint8_t key) {
  if (buffer.size() >= kMaxText) return;
  buffer += static_cast<char>(key);
  ConWriteChar(key);
}

}  // namespace

std::string LineInput(std::string_view initial, int maximum) {
  std::string buffer = CutText(std::string(initial));
  ConWrite(buffer);
  for (;;) {
    uint8_t key = ConReadKey();
    if (key == 8) {
      EraseLast(buffer);
    } else if (key >= 32 && key <= 254) {
      Append(buffer, key);
    }
    // Equality, not "at least": an initial text longer than the maximum is
    // left whole and only Enter, or Backspace down to the maximum, ends it.
    if (key == 13 || static_cast<int>(buffer.size()) == maximum) break;
  }
  ConEndLine();
  return buffer;
}

int32_t NumberInput(int32_t initial) {
  std::string buffer = IntToStr(initial);
  ConWrite(buffer);
  for (;;) {
    uint8_t key = ConReadKey();
    if (key == 13) break;
    if (key == 8) {
      EraseLast(buffer);
    } else if (key >= '0' && key <= '9') {
      Append(buffer, key);
    }
  }
  ConEndLine();
  return StrToInt(buffer);
}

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

std::string DateString() {
  CalendarDate date = GetCalendarDate();
  char text[32];
  std::snprintf(text, sizeof text, "%02d/%02d/%d", date.month, date.day,
                date.year);
  return text;
}

std::string TimeString() {
  ClockTime time = GetClockTime();
  int hour = time.hour;
  char suffix = 'a';
  if (hour > 12) {
    hour -= 12;
    suffix = 'p';
  }
  char text[32];
  std::snprintf(text, sizeof text, "%d:%02d%c", hour, time.minute, suffix);
  return text;
}

std::string UpperCase(std::string_view text) {
  std::string result(text);
  for (char& ch : result) {
    if (ch >= 'a' && ch <= 'z') ch = ch - 'a' + 'A';
  }
  return result;
}

int RandomUpTo(int n) { return 1 + RandomBelow(std::max(n, 0)); }

uint8_t Toggle(uint8_t flag) { return flag == 1 ? 0 : 1; }

bool FileExists(std::string_view dos_name) {
  return HostFileReadable(dos_name);
}

int WriteWrapped(TextFile& file, std::string_view text, int width) {
  std::string rest = CutText(std::string(text));
  size_t w = static_cast<size_t>(std::max(width, 1));
  while (rest.size() > w || (rest.size() == w && rest.back() != ' ')) {
    // The last space within the first w characters is the break; the space
    // itself is dropped. A longer word, which has none, is broken after its
    // w-th character so that nothing is lost and every pass makes progress.
    // A word of exactly w characters is left whole for the last line.
    size_t space = rest.find_last_of(' ', w - 1);
    if (space == std::string::npos && rest.size() == w) break;
    size_t line_end = space == std::string::npos ? w : space;
    size_t skip = space == std::string::npos ? w : space + 1;
    if (int error = TextWriteLine(file, "  " + rest.substr(0, line_end))) {
      return error;
    }
    rest.erase(0, skip);
  }
  return TextWriteLine(file, "  " + rest);
}
