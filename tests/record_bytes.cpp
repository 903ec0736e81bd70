// The records' bytes, put by hand at the offsets of lib/player_record.h,
// lib/warn_entry.h and upgrade/old_warn_entry.h.
#include "tests/record_bytes.h"

namespace {

// LORD's player record.
constexpr size_t kPlayerSize = 236;
constexpr size_t kPlayerNameAt = 0;       // text of 20
// A text field takes one byte more than its capacity, for the length: the name fills bytes 0 to
// 20, so this one starts at 21.
constexpr size_t kPlayerRealNameAt = 21;  // text of 50
constexpr size_t kDragonMarkAAt = 123;    // 16-bit
constexpr size_t kLevelAt = 127;          // 16-bit
constexpr size_t kPlayDayStampAt = 129;   // 16-bit
constexpr size_t kDragonMarkBAt = 154;    // 8-bit
constexpr size_t kExperienceAt = 158;     // 32-bit
constexpr size_t kSexAt = 162;            // 8-bit

// The warning entry; the earlier entry is its first 262 bytes.
constexpr size_t kEntrySize = 518;
constexpr size_t kOldEntrySize = 262;
constexpr size_t kWarnNameAt = 0;        // text of 255
constexpr size_t kDaysLeftAt = 256;      // 16-bit
constexpr size_t kLastDayStampAt = 258;  // 16-bit
constexpr size_t kTriedDragonAt = 260;   // 8-bit
constexpr size_t kGraceGivenAt = 261;    // 8-bit
// Starts just where the earlier entry ends, at 262; 1 length byte and 255 characters bring the
// entry to 518.
constexpr size_t kWarnRealNameAt = 262;  // text of 255

// A text field of capacity characters, filled up with zeros.
void PutZeroFilledText(std::string& bytes, size_t offset, size_t capacity,
                       const std::string& text) {
  // The length byte and all characters are cleared first, so "Pip" in a field of 20 leaves 3, the
  // three letters and 17 zeros. As many bytes go in as come out, so later offsets hold.
  bytes.replace(offset, capacity + 1, std::string(capacity + 1, '\0'));
  PutTextAt(bytes, offset, text);
}

// Every offset here lies below 262, which is why one helper serves both forms of the entry.
void PutCountdown(std::string& bytes, const Countdown& countdown) {
  PutInt16At(bytes, kDaysLeftAt, countdown.days_left);
  PutInt16At(bytes, kLastDayStampAt, countdown.last_day_stamp);
  PutInt8At(bytes, kTriedDragonAt, countdown.tried_dragon);
  PutInt8At(bytes, kGraceGivenAt, countdown.grace_given);
}

}  // namespace

// For example, step 7 and start 3 give 3, 10, 17 and so on; byte 36 is 255 and byte 37 wraps to 6.
std::string FilledBytes(size_t size, int step, int start) {
  std::string bytes(size, '\0');
  for (size_t i = 0; i < size; ++i) {
    bytes[i] = static_cast<char>((static_cast<int>(i) * step + start) & 0xFF);
  }
  return bytes;
}

// "Bob" becomes 3, B, o, b. The length has one byte, so 255 characters are the most it can tell,
// and a text longer than its field would run into the next one.
void PutTextAt(std::string& bytes, size_t offset, std::string_view text) {
  bytes[offset] = static_cast<char>(text.size());
  bytes.replace(offset + 1, text.size(), text);
}

void PutInt8At(std::string& bytes, size_t offset, uint8_t value) {
  bytes[offset] = static_cast<char>(value);
}

void PutInt16At(std::string& bytes, size_t offset, int16_t value) {
  // Going through the unsigned type gives the plain two's complement bits: 1234 (0x04D2) is put as
  // D2 04, and -2 as FE FF.
  const auto bits = static_cast<uint16_t>(value);
  bytes[offset] = static_cast<char>(bits & 0xFF);
  bytes[offset + 1] = static_cast<char>(bits >> 8);
}

void PutInt32At(std::string& bytes, size_t offset, int32_t value) {
  // 20000000 is 0x01312D00 and is put as 00 2D 31 01.
  const auto bits = static_cast<uint32_t>(value);
  for (size_t i = 0; i < 4; ++i) {
    bytes[offset + i] = static_cast<char>((bits >> (8 * i)) & 0xFF);
  }
}

// 236 bytes are fewer than the 256 after which the pattern repeats, so no two bytes are equal and
// one that has moved shows up.
std::string PlayerPattern() { return FilledBytes(kPlayerSize, 7, 3); }

std::string PlayerBytes(const TestPlayer& player,
                        const std::string& background) {
  std::string bytes = background;
  // Brings any background to the record's size, padding with zeros or cutting, so all offsets
  // below exist.
  bytes.resize(kPlayerSize, '\0');
  PutTextAt(bytes, kPlayerNameAt, player.name);
  PutTextAt(bytes, kPlayerRealNameAt, player.real_name);
  PutInt16At(bytes, kLevelAt, player.level);
  PutInt32At(bytes, kExperienceAt, player.experience);
  PutInt16At(bytes, kPlayDayStampAt, player.play_day_stamp);
  PutInt8At(bytes, kSexAt, player.sex);
  // The pattern would leave 96 in byte 123 and 57 in byte 154, and the player would seem to have
  // attacked the dragon.
  PutInt16At(bytes, kDragonMarkAAt, 0);
  PutInt8At(bytes, kDragonMarkBAt, 0);
  return bytes;
}

std::string PlayerNameBytes(const std::string& name,
                            const std::string& real_name) {
  // Level, experience and the rest are 0xA5 as well, so this record serves only where the two
  // names are read.
  std::string bytes = FilledBytes(kPlayerSize, 0, 0xA5);
  PutZeroFilledText(bytes, kPlayerNameAt, 20, name);
  PutZeroFilledText(bytes, kPlayerRealNameAt, 50, real_name);
  return bytes;
}

std::string EntryPattern() { return FilledBytes(kEntrySize, 7, 0); }

std::string EntryBytes(const TestEntry& entry, const std::string& background) {
  std::string bytes = background;
  bytes.resize(kEntrySize, '\0');
  PutTextAt(bytes, kWarnNameAt, entry.name);
  // Braces fill Countdown by position, so these must keep the order of its fields.
  PutCountdown(bytes, {entry.days_left, entry.day_stamp, entry.tried_dragon,
                       entry.grace_given});
  PutTextAt(bytes, kWarnRealNameAt, entry.real_name);
  return bytes;
}

// Without a real name, this equals the first 262 bytes of NewEntryBytes for the same name and
// countdown, so the two give an upgrade's input and its expected result.
std::string OldEntryBytes(const std::string& name, const Countdown& countdown) {
  std::string bytes(kOldEntrySize, '\0');
  PutTextAt(bytes, kWarnNameAt, name);
  PutCountdown(bytes, countdown);
  return bytes;
}

std::string NewEntryBytes(const std::string& name, const Countdown& countdown,
                          const std::string& real_name) {
  std::string bytes(kEntrySize, '\0');
  PutTextAt(bytes, kWarnNameAt, name);
  PutCountdown(bytes, countdown);
  PutTextAt(bytes, kWarnRealNameAt, real_name);
  return bytes;
}
