// The coloured screen writers. Each one sets colours and writes at the
// cursor; the colour it set last stays in force for whatever comes next.
#include "lib/console.h"

#include "lib/input.h"
#include "lib/text.h"
#include "platform/program.h"
#include "platform/terminal.h"

namespace {

constexpr std::string_view kLower = "abcdefghijklmnopqrstuvwxyz";
constexpr std::string_view kCapitals = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
constexpr std::string_view kDigits = "0123456789";
// The 29 punctuation characters; 0x9D is the yen sign of code page 437.
constexpr std::string_view kPunctuation = "`\"'<>,.][:;\\/?=-_+!@#$%^&*()\x9D";

constexpr std::string_view kBacktickCodes = "1234567890!@#$%";
constexpr std::string_view kPipeCodes = "123456789ABCDEF";
constexpr std::string_view kHexDigits = "0123456789ABCDEF";

bool Contains(std::string_view set, char ch) {
  return set.find(ch) != std::string_view::npos;
}

char Upper(char ch) { return ch >= 'a' && ch <= 'z' ? ch - 'a' + 'A' : ch; }

// Position 1..15 of a code character in its alphabet; 0 when not in it.
int CodeValue(std::string_view alphabet, char ch) {
  size_t at = alphabet.find(ch);
  return at == std::string_view::npos ? 0 : static_cast<int>(at) + 1;
}

// The class writers differ only in their second and third sets and in the
// colours those give. A computed colour such as base - 8 may be negative:
// ConSetTextColor takes it mod 256, as a byte would hold it, so it blinks.
void WriteByClass(std::string_view text, int lower_colour,
                  bool digits_with_capitals, int capital_colour,
                  int sign_colour) {
  for (char ch : text) {
    bool digit = Contains(kDigits, ch);
    if (Contains(kLower, ch)) {
      ConSetTextColor(lower_colour);
    } else if (Contains(kCapitals, ch) || (digit && digits_with_capitals)) {
      ConSetTextColor(capital_colour);
    } else if (Contains(kPunctuation, ch) || digit) {
      ConSetTextColor(sign_colour);
    }
    ConWriteChar(static_cast<uint8_t>(ch));
  }
}

}  // namespace

void ColorWrite(std::string_view text, int colour) {
  ConSetTextColor(colour);
  ConWrite(text);
}

void ColorWriteLn(std::string_view text, int colour) {
  ColorWrite(text, colour);
  ConEndLine();
}

void ClassWrite(std::string_view text, int base) {
  WriteByClass(text, base - 8, true, base, 15);
}

void ClassWriteLn(std::string_view text, int base) {
  ClassWrite(text, base);
  ConEndLine();
}

void LetterClassWrite(std::string_view text, int base) {
  WriteByClass(text, base - 8, false, base, 15);
}

void LetterClassWriteLn(std::string_view text, int base) {
  LetterClassWrite(text, base);
  ConEndLine();
}

void DualClassWrite(std::string_view text, int letter, int sign) {
  WriteByClass(text, letter - 8, false, letter, sign);
}

void DualClassWriteLn(std::string_view text, int letter, int sign) {
  DualClassWrite(text, letter, sign);
  ConEndLine();
}

void BandWrite(std::string_view text, int colour) {
  int dim = colour - 8;
  int bright = colour;
  if (colour == 0) {
    dim = 8;
    bright = 7;
  }
  size_t n = text.size() / 5;
  // Every band's colour is set even when the band is empty; the remainder of
  // the division goes to the last band.
  ColorWrite(text.substr(0, n), dim);
  ColorWrite(text.substr(n, n), bright);
  ColorWrite(text.substr(2 * n, n), 15);
  ColorWrite(text.substr(3 * n, n), bright);
  ColorWrite(text.substr(4 * n), dim);
}

void BandWriteLn(std::string_view text, int colour) {
  BandWrite(text, colour);
  ConEndLine();
}

void CodeWrite(std::string_view text, int base) {
  ConSetTextColor(base);
  size_t i = 0;
  while (i < text.size()) {
    if (text[i] == '`' && i + 1 < text.size() &&
        Contains(kBacktickCodes, text[i + 1])) {
      if (i + 2 == text.size()) {
        // A code in last place has nothing to colour: both characters are
        // shown, in the base colour.
        ConSetTextColor(base);
      } else {
        ConSetTextColor(CodeValue(kBacktickCodes, text[i + 1]));
        i += 2;  // the character after the code is written as it is
      }
    }
    ConWriteChar(static_cast<uint8_t>(text[i]));
    ++i;
  }
}

std::string CodeText(std::string_view text) {
  std::string shown;
  size_t i = 0;
  while (i < text.size()) {
    if (text[i] == '`' && i + 2 < text.size() &&
        Contains(kBacktickCodes, text[i + 1])) {
      i += 2;  // the character after the code is kept as it is
    }
    shown += text[i];
    ++i;
  }
  return shown;
}

void PipeWrite(std::string_view text) {
  int colour = 15;
  ConSetTextColor(colour);
  size_t i = 0;
  while (i < text.size()) {
    if (text[i] == '|' && i + 1 < text.size() &&
        Contains(kPipeCodes, Upper(text[i + 1]))) {
      colour = CodeValue(kPipeCodes, Upper(text[i + 1]));
      i += 2;
      if (i >= text.size()) break;  // a code in last place colours nothing
    }
    ColorWrite(text.substr(i, 1), colour);
    ++i;
  }
}

void HexCodeWrite(std::string_view text) {
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '@' && i + 3 < text.size() && Upper(text[i + 1]) == 'X' &&
        Contains(kHexDigits, Upper(text[i + 2])) &&
        Contains(kHexDigits, Upper(text[i + 3]))) {
      ConSetTextColor(CodeValue(kHexDigits, Upper(text[i + 3])) - 1);
      ConSetBackground(CodeValue(kHexDigits, Upper(text[i + 2])) - 1);
      i += 3;
      continue;
    }
    ConWriteChar(static_cast<uint8_t>(text[i]));
  }
}

void HexCodeWriteLn(std::string_view text) {
  HexCodeWrite(text);
  ConEndLine();
}

void WarnIfTerminalTooSmall() {
  int columns = 0;
  int rows = 0;
  if (!ConTerminalSize(columns, rows) || (columns >= 80 && rows >= 24)) {
    return;
  }
  // The screens are laid out for 80 x 24; a smaller window wraps them.
  // Windows calls its terminal a console window.
  ColorWrite(std::string(HostIsWindows() ? "Console window " : "Terminal ") +
                 std::to_string(columns) + "x" + std::to_string(rows) +
                 "; the screens need 80x24. Press a key.",
             14);
  ConReadKey();
  ConEndLine();
}

void EnterPrompt() { PipeWrite("|F< |9E|An|BT|Ce|DR |F> "); }

void WaitForEnter(bool clear) {
  EnterPrompt();
  GetKeyFrom("\r");
  if (clear) ConClearScreen();
}

std::string CenterText(std::string_view text) {
  std::string result;
  if (text.size() < 80) result.assign((80 - text.size()) / 2, ' ');
  result += text;
  return CutText(result);
}
