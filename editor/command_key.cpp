// Command keys: GetKeyFrom without the second codes of keys that have no
// character.
#include "editor/command_key.h"

#include "platform/terminal.h"

uint8_t GetCommandKey(std::string_view keys) {
  for (;;) {
    uint8_t key = ConReadKey();
    if (key == 0) {
      ConReadKey();  // the key's code, e.g. 'D' of F10: not a command
      continue;
    }
    if (key >= 'a' && key <= 'z') key = static_cast<uint8_t>(key - 'a' + 'A');
    if (keys.find(static_cast<char>(key)) != std::string_view::npos) return key;
  }
}
