// The console output of the portable part (UTF-8 text and the few escape
// sequences terminal.h lists) as the steps of a console that has no
// escape sequences of its own but text attributes: PC attributes, the same
// bits as the Windows console's (blink as the bright background).
#include <cstdlib>
#include <string>

#include "platform/console_host.h"

namespace {

// ANSI colour digit <-> PC colour number (the same swap both ways).
constexpr uint16_t kPcColour[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// The attribute after the SGR parameters params ("0;91;40").
uint16_t AttributeAfter(const std::string& params, uint16_t attribute) {
  size_t p = 0;
  while (p <= params.size()) {
    size_t semi = params.find(';', p);
    if (semi == std::string::npos) semi = params.size();
    int n = std::atoi(params.c_str() + p);
    if (n == 0) {
      attribute = 0x07;
    } else if (n >= 30 && n <= 37) {
      attribute = static_cast<uint16_t>((attribute & 0xF0) | kPcColour[n - 30]);
    } else if (n >= 90 && n <= 97) {
      attribute =
          static_cast<uint16_t>((attribute & 0xF0) | 8 | kPcColour[n - 90]);
    } else if (n >= 40 && n <= 47) {
      attribute =
          static_cast<uint16_t>((attribute & 0x8F) | (kPcColour[n - 40] << 4));
    } else if (n == 5) {
      attribute = static_cast<uint16_t>(attribute | 0x80);
    } else if (n == 25) {
      attribute = static_cast<uint16_t>(attribute & ~0x80);
    }
    p = semi + 1;
  }
  return attribute;
}

}  // namespace

std::vector<ConsoleStep> ConsoleStepsFrom(std::string_view bytes,
                                          uint16_t attribute) {
  std::vector<ConsoleStep> steps;
  auto add = [&](ConsoleStep::Kind kind) {
    steps.push_back(ConsoleStep{kind, std::string(), attribute});
  };
  size_t i = 0;
  while (i < bytes.size()) {
    if (bytes[i] != '\x1b') {
      if (steps.empty() || steps.back().kind != ConsoleStep::kText) {
        add(ConsoleStep::kText);
      }
      steps.back().text += bytes[i++];
      continue;
    }
    if (i + 1 < bytes.size() && bytes[i + 1] == 'D') {
      add(ConsoleStep::kIndex);
      i += 2;
      continue;
    }
    // ESC [ parameters final byte; one cut short ends the bytes.
    size_t end = i + 2;
    while (end < bytes.size() && !(bytes[end] >= 0x40 && bytes[end] <= 0x7E)) {
      ++end;
    }
    if (end >= bytes.size()) break;
    std::string params(bytes.substr(i + 2, end - i - 2));
    char final = bytes[end];
    i = end + 1;
    if (final == 'm') {
      attribute = AttributeAfter(params, attribute);
      add(ConsoleStep::kAttribute);
    } else if (final == 'J') {
      add(ConsoleStep::kClear);
    } else if (final == 'H') {
      add(ConsoleStep::kHome);
    }
  }
  return steps;
}
