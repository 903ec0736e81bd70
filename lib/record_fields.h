// Fields of fixed-size records, read and written at explicit offsets.
// Integers are little-endian two's complement; a text is one length byte and
// then its characters, taking its full width (capacity + 1 bytes). Bytes
// behind a text's length are left as they are when the text is written.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

struct TextField {
  int Offset;
  int Capacity;  // characters; the field takes capacity + 1 bytes
};
struct Int8Field {
  int Offset;
};
struct Int16Field {
  int Offset;
};
struct Int32Field {
  int Offset;
};

// The bytes a field takes.
constexpr int FieldSize(TextField field) { return field.Capacity + 1; }
constexpr int FieldSize(Int8Field) { return 1; }
constexpr int FieldSize(Int16Field) { return 2; }
constexpr int FieldSize(Int32Field) { return 4; }

// A field of a layout whatever its type, by the name the layout gives it:
// for the tables that go over a whole layout or part of one.
struct LayoutField {
  const char* Name;
  int Offset;
  int Size;      // the bytes it takes
  int Capacity;  // the characters of a text; 0 for an integer
};
constexpr LayoutField Named(const char* name, TextField field) {
  return {name, field.Offset, FieldSize(field), field.Capacity};
}
constexpr LayoutField Named(const char* name, Int8Field field) {
  return {name, field.Offset, FieldSize(field), 0};
}
constexpr LayoutField Named(const char* name, Int16Field field) {
  return {name, field.Offset, FieldSize(field), 0};
}
constexpr LayoutField Named(const char* name, Int32Field field) {
  return {name, field.Offset, FieldSize(field), 0};
}

// Whether the fields of a layout lie inside a record of record_size bytes,
// in rising order, none over another: for the static_assert beside each
// layout.
template <size_t N>
constexpr bool LayoutFits(int record_size, const LayoutField (&layout)[N]) {
  int end = 0;
  for (const LayoutField& field : layout) {
    if (field.Offset < end || field.Size <= 0) return false;
    end = field.Offset + field.Size;
  }
  return end <= record_size;
}

// Whether every field given lies inside a record of record_size bytes: for
// the static_asserts beside each layout, so no offset or capacity mistyped
// there can reach past the record.
template <typename... Fields>
constexpr bool FieldsFit(int record_size, Fields... fields) {
  return ((fields.Offset >= 0 &&
           fields.Offset + FieldSize(fields) <= record_size) &&
          ...);
}

// A text whose length byte is above the capacity is cut to the capacity;
// nothing beyond the field is read.
std::string GetText(std::span<const uint8_t> record, TextField field);
// Writes the length and the characters, cut to the capacity.
void PutText(std::span<uint8_t> record, TextField field, std::string_view text);

uint8_t GetInt8(std::span<const uint8_t> record, Int8Field field);
void PutInt8(std::span<uint8_t> record, Int8Field field, uint8_t value);
int16_t GetInt16(std::span<const uint8_t> record, Int16Field field);
void PutInt16(std::span<uint8_t> record, Int16Field field, int16_t value);
int32_t GetInt32(std::span<const uint8_t> record, Int32Field field);
void PutInt32(std::span<uint8_t> record, Int32Field field, int32_t value);
