// Cutting and upper-casing texts.
#include "lib/text.h"

std::string CutText(std::string text) {
  if (text.size() > kMaxText) text.resize(kMaxText);
  return text;
}

std::string UpperCase(std::string_view text) {
  std::string result(text);
  for (char& ch : result) {
    if (ch >= 'a' && ch <= 'z') ch = ch - 'a' + 'A';
  }
  return result;
}
