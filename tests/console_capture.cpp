// Reading a console recording.
#include "tests/console_capture.h"

#include <cstdint>

// Turns recorded console bytes and their attributes into lines a test can compare. SplitLines
// walks both strings by one index and has ColourDigits translate each kept byte's attribute, so
// attrs must run parallel to text.
char AttrOf(int colour) {
  int v = ((colour % 256) + 256) % 256;
  // Bit 7 is blink: -8 wraps to 248, and 248 % 16 = 8 gives 0x88.
  return static_cast<char>(v <= 15 ? v : (v % 16) | 0x80);
}

std::string ColourDigits(std::string_view attrs) {
  std::string digits;
  for (char a : attrs) {
    auto attr = static_cast<uint8_t>(a);
    digits += attr < 16 ? "0123456789ABCDEF"[attr] : '?';
  }
  return digits;
}

void PrintTo(const ColourLine& line, std::ostream* out) {
  *out << "{\"" << line.text << "\", \"" << line.colours << "\"}";
}

std::vector<ColourLine> SplitLines(const std::string& text,
                                   const std::string& attrs) {
  std::vector<ColourLine> lines(1);
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
      lines.emplace_back();
      ++i;
      continue;
    }
    lines.back().text += text[i];
    lines.back().colours += ColourDigits(attrs.substr(i, 1));
  }
  // Text ending in CR LF, or empty text, leaves an empty last line.
  if (lines.back().text.empty()) lines.pop_back();
  return lines;
}

std::vector<std::string> Texts(const std::vector<ColourLine>& lines) {
  std::vector<std::string> texts;
  for (const ColourLine& line : lines) texts.push_back(line.text);
  return texts;
}
