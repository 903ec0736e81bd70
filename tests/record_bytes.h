// The bytes of the records the programs share, built by hand for the tests:
// LORD's player record (236 bytes), the warning entry (518) and the earlier
// version's entry (262). Every field is put at the offset its format gives,
// written out here again, and byte by byte, never through lib/'s record
// helpers, so that a fault in those cannot hide in a test's own bytes.
// Integers are little-endian; a text is its length byte and its characters
// (not cut: a test gives one that fits), and the bytes behind them keep what
// was there.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// size bytes, byte i being (i * step + start) mod 256: with step 0 every
// byte is start.
std::string FilledBytes(size_t size, int step = 0, int start = 0);

void PutTextAt(std::string& bytes, size_t offset, std::string_view text);
void PutInt8At(std::string& bytes, size_t offset, uint8_t value);
void PutInt16At(std::string& bytes, size_t offset, int16_t value);
void PutInt32At(std::string& bytes, size_t offset, int32_t value);

// The fields of a LORD player record that the tests set.
struct TestPlayer {
  std::string name;
  std::string real_name;
  int16_t level = 1;
  int32_t experience = 0;
  int16_t play_day_stamp = 0;
  uint8_t sex = 0;  // 5 is female
};

// LORD's own bytes behind the fields, a pattern that is not zeros, so a
// test sees whether they are carried through.
std::string PlayerPattern();

// The record over background (236 bytes): the fields above, with both
// dragon marks cleared.
std::string PlayerBytes(const TestPlayer& player,
                        const std::string& background = PlayerPattern());

// A record that holds nothing but its two names, each field filled up with
// zeros, over 0xA5 bytes that must never show up anywhere else.
std::string PlayerNameBytes(const std::string& name,
                            const std::string& real_name);

// The fields of a warning entry; the four behind Name are the same in the
// earlier version's entry.
struct TestEntry {
  std::string name = "Bob";
  std::string real_name = "Robert Smith";
  int16_t days_left = 5;
  int16_t day_stamp = 1234;
  uint8_t tried_dragon = 0;
  uint8_t grace_given = 0;
};

// A background for an entry whose bytes behind the texts are not zeros.
std::string EntryPattern();

// The 518-byte entry over background (zeros unless given).
std::string EntryBytes(const TestEntry& entry,
                       const std::string& background = std::string(518, '\0'));

// The four fields behind Name, the same in both forms of the entry, as the
// upgrade's tests give them.
struct Countdown {
  int16_t days_left = 7;
  int16_t last_day_stamp = 0;
  uint8_t tried_dragon = 0;
  uint8_t grace_given = 0;
};

// The 262-byte entry of the earlier warning list: Name and the four fields
// behind it, zeros elsewhere (it has no RealName).
std::string OldEntryBytes(const std::string& name, const Countdown& countdown);
// Today's 518-byte entry of the same, zeros behind the texts.
std::string NewEntryBytes(const std::string& name, const Countdown& countdown,
                          const std::string& real_name);
