// The keys of a console that reports key events, as every host gives them.
#include <gtest/gtest.h>

#include "platform/console_host.h"

TEST(ConsoleKeys, EventsBecomeTheKeysOfEveryHost) {
  struct Case {
    const char* what;
    uint32_t character;
    uint16_t scan;
    bool is_delete;
    std::string keys;
  } cases[] = {
      {"a letter", 'a', 30, false, "a"},
      {"Enter", '\r', 28, false, "\r"},
      {"Backspace", 8, 14, false, "\x08"},
      {"Escape", 27, 1, false, "\x1b"},
      {"DEL as a character", 127, 83, false, "\x08"},
      {"a CP437 letter", 0x00E9, 18, false, "\x82"},
      {"a character CP437 has not", 0x4E2D, 0, false, ""},
      {"Up", 0, 72, false, std::string("\0H", 2)},
      {"Down", 0, 80, false, std::string("\0P", 2)},
      {"Left", 0, 75, false, std::string("\0K", 2)},
      {"Right", 0, 77, false, std::string("\0M", 2)},
      {"Home", 0, 71, false, std::string("\0G", 2)},
      {"End", 0, 79, false, std::string("\0O", 2)},
      {"PgUp", 0, 73, false, std::string("\0I", 2)},
      {"PgDn", 0, 81, false, std::string("\0Q", 2)},
      {"Ins", 0, 82, false, std::string("\0R", 2)},
      {"Del", 0, 83, true, std::string("\0S", 2)},
      {"Del with a character", 0x2E, 83, true, std::string("\0S", 2)},
      {"F1", 0, 59, false, std::string("\0;", 2)},
      {"F10", 0, 68, false, std::string("\0D", 2)},
      {"Shift alone", 0, 42, false, ""},
      {"F11 (no PC key)", 0, 87, false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string keys;
    ConsoleKeyToPcKeys(c.character, c.scan, c.is_delete, keys);
    EXPECT_EQ(keys, c.keys);
  }
}
