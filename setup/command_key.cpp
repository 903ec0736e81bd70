// Command keys for menus whose letters collide with the second codes of
// arrows and function keys.
#include "setup/command_key.h"

#include "platform/terminal.h"

uint8_t GetCommandKey(std::string_view keys) {
  for (;;) {
    uint8_t key = ConReadKey();
    if (key == 0) {
      ConReadKey();  // the code naming the key: not a letter
      continue;
    }
    if (key >= 'a' && key <= 'z') key = static_cast<uint8_t>(key - 'a' + 'A');
    if (keys.find(static_cast<char>(key)) != std::string_view::npos) {
      return key;
    }
  }
}
