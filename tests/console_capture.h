// What a test reads from a console recording: the attribute of every byte,
// and the colours of a line as a string of hex digits.
#pragma once

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

// The PC attribute of a colour on black, as the console sets it: values
// above 15 (a negative base - 8 wraps to 248..255) blink.
char AttrOf(int colour);

// One hex digit a byte: its foreground when it was written on black without
// blink ("C44" for light red, red, red), '?' for any other attribute.
std::string ColourDigits(std::string_view attrs);

// One displayed line: its bytes and their colours (ColourDigits).
struct ColourLine {
  std::string text;
  std::string colours;
  bool operator==(const ColourLine&) const = default;
};
void PrintTo(const ColourLine& line, std::ostream* out);

// Recorded bytes and their attributes cut into lines at each CR LF; a last
// line without its end counts when it is not empty.
std::vector<ColourLine> SplitLines(const std::string& text,
                                   const std::string& attrs);

// The lines of text, without colours.
std::vector<std::string> Texts(const std::vector<ColourLine>& lines);
