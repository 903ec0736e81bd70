// Cutting, upper-casing and cleaning texts.
#include "lib/text.h"

#include "platform/files.h"

// Helpers that work on single bytes and ignore the locale. UpperCase and ControlsAsQuestionMarks
// leave bytes above 127 as they are.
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

std::string ControlsAsQuestionMarks(std::string_view text) {
  std::string result(text);
  for (char& ch : result) {
    // Where char is signed, a byte above 127 would be negative and count as below 32.
    const auto code = static_cast<unsigned char>(ch);
    if (code < 32 || code == 127) ch = '?';
  }
  return result;
}

std::string PathAsStored(std::string_view path) {
  if (!path.empty() && path[0] == '/' && HostNamesHaveCase()) {
    return std::string(path);
  }
  return UpperCase(path);
}
