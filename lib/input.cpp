// Key and line input on the console.
#include "lib/input.h"

#include "lib/numbers.h"
#include "lib/text.h"
#include "platform/terminal.h"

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
