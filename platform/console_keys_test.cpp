// The keys of a console that reports key events, as every host gives them.
#include <gtest/gtest.h>

#include "platform/console_host.h"

// Runs a table of key events through ConsoleKeyToPcKeys and compares the bytes each one appends.
// Characters give a single byte, while arrows and function keys give 0 and their scan code, so Up
// with scan 72 gives 0 and 'H'.
TEST(ConsoleKeys, EventsBecomeTheKeysOfEveryHost) {
  struct Case {
    const char* what;
    uint32_t character;
    uint16_t scan;
    uint16_t virtual_key;
    // The two-byte keys need the explicit length 2, because a plain literal would end at its
    // leading zero.
    std::string keys;
  } cases[] = {
      {"a letter", 'a', 30, 0, "a"},
      {"Enter", '\r', 28, 0, "\r"},
      {"Backspace", 8, 14, 0, "\x08"},
      {"Escape", 27, 1, 0x1B, "\x1b"},
      {"Escape as wine gives it", 0, 1, 0x1B, "\x1b"},
      {"DEL as a character", 127, 83, 0, "\x08"},
      {"a CP437 letter", 0x00E9, 18, 0, "\x82"},
      {"a character CP437 has not", 0x4E2D, 0, 0, ""},
      {"Up", 0, 72, 0, std::string("\0H", 2)},
      {"Down", 0, 80, 0, std::string("\0P", 2)},
      {"Left", 0, 75, 0, std::string("\0K", 2)},
      {"Right", 0, 77, 0, std::string("\0M", 2)},
      {"Home", 0, 71, 0, std::string("\0G", 2)},
      {"End", 0, 79, 0, std::string("\0O", 2)},
      {"PgUp", 0, 73, 0, std::string("\0I", 2)},
      {"PgDn", 0, 81, 0, std::string("\0Q", 2)},
      {"Ins", 0, 82, 0, std::string("\0R", 2)},
      {"Del", 0, 83, 0x2E, std::string("\0S", 2)},
      {"Del with a character", 0x2E, 83, 0x2E, std::string("\0S", 2)},
      {"F1", 0, 59, 0, std::string("\0;", 2)},
      {"F10", 0, 68, 0, std::string("\0D", 2)},
      {"Shift alone", 0, 42, 0, ""},
      {"F11 (no PC key)", 0, 87, 0, ""},
  };
  for (const Case& c : cases) {
    // Names the row in a failure, as all rows share one EXPECT_EQ.
    SCOPED_TRACE(c.what);
    // Fresh for each row, because the call appends.
    std::string keys;
    ConsoleKeyToPcKeys(c.character, c.scan, c.virtual_key, keys);
    EXPECT_EQ(keys, c.keys);
  }
}
