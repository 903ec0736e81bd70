// Helpers for the upgrade tools' tests: record bytes built by hand (so the
// tests do not lean on the code under test), a current directory for the
// length of a scope, and the colours of recorded console output.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <stdexcept>
#include <string>

// A text field of the given capacity: length byte, characters, zeros.
inline std::string TextBytes(const std::string& text, int capacity) {
  std::string bytes(1, static_cast<char>(text.size()));
  bytes += text;
  bytes.resize(capacity + 1, '\0');
  return bytes;
}

inline std::string Int16Bytes(int16_t value) {
  const auto u = static_cast<uint16_t>(value);
  return {static_cast<char>(u & 0xFF), static_cast<char>(u >> 8)};
}

// The four fields behind Name, in both the old and the new entry.
struct Countdown {
  int16_t days_left = 7;
  int16_t last_day_stamp = 0;
  uint8_t tried_dragon = 0;
  uint8_t grace_given = 0;
};

inline std::string CountdownBytes(const Countdown& c) {
  return Int16Bytes(c.days_left) + Int16Bytes(c.last_day_stamp) +
         static_cast<char>(c.tried_dragon) + static_cast<char>(c.grace_given);
}

// A 262-byte entry of the earlier warning list.
inline std::string OldEntryBytes(const std::string& name, const Countdown& c) {
  return TextBytes(name, 255) + CountdownBytes(c);
}

// A 518-byte entry of today's warning list.
inline std::string NewEntryBytes(const std::string& name, const Countdown& c,
                                 const std::string& real_name) {
  return TextBytes(name, 255) + CountdownBytes(c) + TextBytes(real_name, 255);
}

// A 236-byte LORD player record: Name, RealName, and LORD's own bytes behind
// them filled with a pattern that must never show up anywhere.
inline std::string PlayerBytes(const std::string& name,
                               const std::string& real_name) {
  std::string bytes = TextBytes(name, 20) + TextBytes(real_name, 50);
  while (bytes.size() < 236) bytes += static_cast<char>(0xA5);
  return bytes;
}

// Makes dir the current directory until the end of the scope.
class ScopedCurrentDir {
 public:
  explicit ScopedCurrentDir(const std::string& dir) {
    char buf[4096];
    if (getcwd(buf, sizeof buf) == nullptr) throw std::runtime_error("getcwd");
    old_ = buf;
    if (chdir(dir.c_str()) != 0) throw std::runtime_error("chdir " + dir);
  }
  ~ScopedCurrentDir() { (void)chdir(old_.c_str()); }
  ScopedCurrentDir(const ScopedCurrentDir&) = delete;
  ScopedCurrentDir& operator=(const ScopedCurrentDir&) = delete;

 private:
  std::string old_;
};

// The foreground colour of each byte of recorded console output, one hex
// digit per byte ("C44" for light red, red, red); background and blink are
// expected to be 0 and are shown as '?' when they are not.
inline std::string Colours(const std::string& attrs) {
  std::string out;
  for (char a : attrs) {
    const auto u = static_cast<uint8_t>(a);
    out += (u & 0xF0) != 0 ? '?' : "0123456789ABCDEF"[u & 0x0F];
  }
  return out;
}
