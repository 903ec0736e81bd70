// Little-endian field access at explicit offsets inside a record's bytes.
#include "lib/record_fields.h"

#include <algorithm>

// Moves values between a record's raw bytes and C++ types byte by byte, so that neither the
// machine's byte order nor an odd offset matters. Offsets are not compared with the span's size
// here, so the caller must pass a field that lies inside the record.
std::string GetText(std::span<const uint8_t> record, TextField field) {
  int length = std::min<int>(record[field.Offset], field.Capacity);
  const auto* first = reinterpret_cast<const char*>(&record[field.Offset + 1]);
  return std::string(first, static_cast<size_t>(length));
}

void PutText(std::span<uint8_t> record, TextField field,
             std::string_view text) {
  size_t length = std::min(text.size(), static_cast<size_t>(field.Capacity));
  record[field.Offset] = static_cast<uint8_t>(length);
  std::copy_n(text.begin(), length, record.begin() + field.Offset + 1);
}

uint8_t GetInt8(std::span<const uint8_t> record, Int8Field field) {
  return record[field.Offset];
}

void PutInt8(std::span<uint8_t> record, Int8Field field, uint8_t value) {
  record[field.Offset] = value;
}

// The two bytes join into an int from 0 to 65535, and the cast brings the sign back: FE FF gives
// 65534, then -2.
int16_t GetInt16(std::span<const uint8_t> record, Int16Field field) {
  return static_cast<int16_t>(record[field.Offset] |
                              (record[field.Offset + 1] << 8));
}

void PutInt16(std::span<uint8_t> record, Int16Field field, int16_t value) {
  auto bits = static_cast<uint16_t>(value);
  record[field.Offset] = static_cast<uint8_t>(bits);
  record[field.Offset + 1] = static_cast<uint8_t>(bits >> 8);
}

int32_t GetInt32(std::span<const uint8_t> record, Int32Field field) {
  uint32_t bits = 0;
  // Runs from the highest byte down, so the byte at the offset is shifted in last and ends up
  // lowest.
  for (int i = 3; i >= 0; --i) bits = (bits << 8) | record[field.Offset + i];
  return static_cast<int32_t>(bits);
}

void PutInt32(std::span<uint8_t> record, Int32Field field, int32_t value) {
  auto bits = static_cast<uint32_t>(value);
  for (int i = 0; i < 4; ++i) {
    record[field.Offset + i] = static_cast<uint8_t>(bits >> (8 * i));
  }
}
