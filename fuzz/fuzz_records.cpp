// The fields of LORD's player record and of a warning-list entry over any
// bytes: every field decodes, and writing a field back changes that field
// alone. The input: a player record, an entry, then a text to write.
#include <algorithm>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "lib/player_record.h"
#include "lib/record_fields.h"
#include "lib/warn_entry.h"

namespace {

// These tables decide what CheckRecord covers: a field absent from the table of its type is not
// exercised, so a field added to a record has to be added here too.
constexpr TextField kPlayerTexts[] = {kPlayerName, kPlayerRealName, kWeaponName,
                                      kArmourName};
constexpr Int8Field kPlayerInt8s[] = {
    kDragonMarkB, kByte155, kSex,     kByte163, kByte214, kByte215,
    kByte216,     kByte217, kByte218, kByte219, kByte231, kByte232};
constexpr Int16Field kPlayerInt16s[] = {
    kPool,         kPoolMax,      kWeaponNumber, kWord103, kDefense,
    kStrength,     kWord121,      kDragonMarkA,  kWord125, kLevel,
    kPlayDayStamp, kArmourNumber, kWord156,      kWord166, kWord180,
    kWord210,      kDragonKills,  kWord227,      kWord229};
constexpr Int32Field kPlayerInt32s[] = {kMoney, kLong113, kExperience};

constexpr TextField kEntryTexts[] = {kWarnName, kWarnRealName};
constexpr Int8Field kEntryInt8s[] = {kTriedDragon, kGraceGiven};
constexpr Int16Field kEntryInt16s[] = {kDaysLeft, kLastDayStamp};

// Bytes of record that differ from before outside [from, to).
bool ChangedOnlyWithin(std::span<const uint8_t> before,
                       std::span<const uint8_t> record, int from, int to) {
  // The loop runs to record's length and indexes before with it, so before must be at least as
  // long; CheckRecord passes two arrays of the same size.
  for (size_t i = 0; i < record.size(); ++i) {
    bool inside = static_cast<int>(i) >= from && static_cast<int>(i) < to;
    if (!inside && record[i] != before[i]) return false;
  }
  return true;
}

// Every field is tested against the same starting bytes: the record is copied once, and each block
// that may alter it restores it from that copy before the next field, so a difference found
// belongs to the field in hand.
template <size_t N>
void CheckRecord(std::array<uint8_t, N>& record,
                 std::span<const TextField> texts,
                 std::span<const Int8Field> int8s,
                 std::span<const Int16Field> int16s,
                 std::span<const Int32Field> int32s,
                 const std::string& new_text) {
  const std::array<uint8_t, N> original = record;
  for (TextField field : texts) {
    std::string text = GetText(record, field);
    // The byte at Offset is the stored length and may claim more than the field holds: with a
    // capacity of 20, a length byte of 200 must give 20 characters.
    FUZZ_CHECK(text.size() ==
               std::min<size_t>(record[field.Offset], field.Capacity));
    // The text read, written back, reads the same; only its length byte
    // can change (to the capacity, when it was above it).
    PutText(record, field, text);
    FUZZ_CHECK(GetText(record, field) == text);
    FUZZ_CHECK(
        ChangedOnlyWithin(original, record, field.Offset, field.Offset + 1));
    record = original;
    // Any text takes the field's bytes alone and reads back cut.
    PutText(record, field, new_text);
    std::string cut = new_text.substr(0, field.Capacity);
    FUZZ_CHECK(GetText(record, field) == cut);
    // The window is the length byte plus Capacity characters, so a long new_text that spilled into
    // the following field would show here.
    FUZZ_CHECK(ChangedOnlyWithin(original, record, field.Offset,
                                 field.Offset + 1 + field.Capacity));
    record = original;
  }
  for (Int8Field field : int8s) {
    PutInt8(record, field, GetInt8(record, field));
    FUZZ_CHECK(record == original);
  }
  for (Int16Field field : int16s) {
    int16_t value = GetInt16(record, field);
    // The value is worked out separately from the raw bytes, low byte first: 0x34 0x12 gives
    // 0x1234, and 0xFF 0xFF gives 65535, which the cast turns into -1.
    FUZZ_CHECK(value == static_cast<int16_t>(record[field.Offset] |
                                             record[field.Offset + 1] * 256));
    PutInt16(record, field, value);
    FUZZ_CHECK(record == original);
    // Writing back the value just read would pass even if PutInt16 did nothing. The complement
    // differs in every bit, so both bytes must really be written; 5 becomes -6. The cast is needed
    // because ~ works on int.
    PutInt16(record, field, static_cast<int16_t>(~value));
    FUZZ_CHECK(GetInt16(record, field) == static_cast<int16_t>(~value));
    FUZZ_CHECK(
        ChangedOnlyWithin(original, record, field.Offset, field.Offset + 2));
    record = original;
  }
  for (Int32Field field : int32s) {
    int32_t value = GetInt32(record, field);
    PutInt32(record, field, value);
    FUZZ_CHECK(record == original);
    PutInt32(record, field, ~value);
    FUZZ_CHECK(GetInt32(record, field) == ~value);
    FUZZ_CHECK(
        ChangedOnlyWithin(original, record, field.Offset, field.Offset + 4));
    record = original;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  PlayerRecord player;
  WarnEntry entry;
  // Each part takes what it can and leaves the rest, so neither subtraction can go below zero. An
  // input that ends within the player record gives the entry no bytes and an empty text.
  size_t player_bytes = std::min<size_t>(size, kPlayerRecordSize);
  std::copy_n(data, player_bytes, player.Bytes.begin());
  size_t entry_bytes = std::min<size_t>(size - player_bytes, kWarnEntrySize);
  std::copy_n(data + player_bytes, entry_bytes, entry.Bytes.begin());
  std::string new_text(
      reinterpret_cast<const char*>(data + player_bytes + entry_bytes),
      size - player_bytes - entry_bytes);

  CheckRecord(player.Bytes, kPlayerTexts, kPlayerInt8s, kPlayerInt16s,
              kPlayerInt32s, new_text);
  // The empty list stands for the 32-bit fields, so that loop does not run for an entry.
  CheckRecord(entry.Bytes, kEntryTexts, kEntryInt8s, kEntryInt16s, {},
              new_text);
  return 0;
}
