// Inside platform/, on Windows: text between the programs' 8-bit strings
// and the UTF-16 of the Win32 calls, in the code page given (CP_UTF8 for
// the console's UTF-8, CP_OEMCP for file names).
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

inline std::wstring WideFrom(std::string_view text, UINT code_page) {
  if (text.empty()) return std::wstring();
  int n = MultiByteToWideChar(code_page, 0, text.data(),
                              static_cast<int>(text.size()), nullptr, 0);
  std::wstring wide(static_cast<size_t>(n), L'\0');
  MultiByteToWideChar(code_page, 0, text.data(), static_cast<int>(text.size()),
                      wide.data(), n);
  return wide;
}

inline std::string NarrowFrom(std::wstring_view wide, UINT code_page) {
  if (wide.empty()) return std::string();
  int n = WideCharToMultiByte(code_page, 0, wide.data(),
                              static_cast<int>(wide.size()), nullptr, 0,
                              nullptr, nullptr);
  std::string text(static_cast<size_t>(n), '\0');
  WideCharToMultiByte(code_page, 0, wide.data(), static_cast<int>(wide.size()),
                      text.data(), n, nullptr, nullptr);
  return text;
}
