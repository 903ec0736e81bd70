// Tests of the record field helpers: exact little-endian bytes, signed
// values, and texts that never reach past their field.
#include "lib/record_fields.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// Each integer is written between guard bytes of 0xAA and the whole record is compared, so a write
// that strays to either side shows up. Reading the field back then checks that the sign survives.
TEST(RecordFields, Int16IsLittleEndianAndSigned) {
  struct {
    int16_t value;
    Bytes bytes;
  } const cases[] = {
      {0, {0xAA, 0x00, 0x00, 0xAA}},      {1, {0xAA, 0x01, 0x00, 0xAA}},
      {0x1234, {0xAA, 0x34, 0x12, 0xAA}}, {-1, {0xAA, 0xFF, 0xFF, 0xAA}},
      {-2, {0xAA, 0xFE, 0xFF, 0xAA}},     {32767, {0xAA, 0xFF, 0x7F, 0xAA}},
      {-32768, {0xAA, 0x00, 0x80, 0xAA}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    Bytes record(4, 0xAA);
    PutInt16(record, Int16Field{1}, c.value);
    EXPECT_EQ(record, c.bytes);
    EXPECT_EQ(GetInt16(record, Int16Field{1}), c.value);
  }
}

// The four bytes of 0x12345678 all differ, so any wrong order would show. The value -300 is
// 0xFFFFFED4, which puts D4 first and then FE, FF, FF.
TEST(RecordFields, Int32IsLittleEndianAndSigned) {
  struct {
    int32_t value;
    Bytes bytes;
  } const cases[] = {
      {0, {0xAA, 0x00, 0x00, 0x00, 0x00, 0xAA}},
      {0x12345678, {0xAA, 0x78, 0x56, 0x34, 0x12, 0xAA}},
      {-1, {0xAA, 0xFF, 0xFF, 0xFF, 0xFF, 0xAA}},
      {-300, {0xAA, 0xD4, 0xFE, 0xFF, 0xFF, 0xAA}},
      {INT32_MAX, {0xAA, 0xFF, 0xFF, 0xFF, 0x7F, 0xAA}},
      {INT32_MIN, {0xAA, 0x00, 0x00, 0x00, 0x80, 0xAA}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    Bytes record(6, 0xAA);
    PutInt32(record, Int32Field{1}, c.value);
    EXPECT_EQ(record, c.bytes);
    EXPECT_EQ(GetInt32(record, Int32Field{1}), c.value);
  }
}

// One-byte fields are unsigned, unlike the wider ones: 255 comes back as 255, not as -1.
TEST(RecordFields, Int8TakesOneByte) {
  Bytes record(3, 0xAA);
  PutInt8(record, Int8Field{1}, 5);
  EXPECT_EQ(record, (Bytes{0xAA, 0x05, 0xAA}));
  PutInt8(record, Int8Field{1}, 255);
  EXPECT_EQ(GetInt8(record, Int8Field{1}), 255);
}

// The byte 0x9D lies above 127 and must pass through char and back unchanged. Writing the empty
// text only sets the length byte to 0, which is enough for GetText to give nothing.
TEST(RecordFields, TextRoundTripsWithItsLengthByte) {
  Bytes record(8, 0);
  PutText(record, TextField{1, 5}, "a\235b");  // 0x9D
  EXPECT_EQ(record, (Bytes{0, 3, 'a', 0x9D, 'b', 0, 0, 0}));
  EXPECT_EQ(GetText(record, TextField{1, 5}), "a\235b");
  PutText(record, TextField{1, 5}, "");
  EXPECT_EQ(GetText(record, TextField{1, 5}), "");
}

// The field covers indexes 1 to 6: the length byte and five characters. The 'x' at index 7 must
// therefore survive a text of eight characters, and the one at index 0 must survive both writes.
TEST(RecordFields, PutTextCutsToCapacityAndLeavesBytesBehindTheLength) {
  Bytes record(8, 'x');
  PutText(record, TextField{1, 5}, "ab");
  EXPECT_EQ(record, (Bytes{'x', 2, 'a', 'b', 'x', 'x', 'x', 'x'}));
  PutText(record, TextField{1, 5}, "abcdefgh");
  EXPECT_EQ(record, (Bytes{'x', 5, 'a', 'b', 'c', 'd', 'e', 'x'}));
  EXPECT_EQ(GetText(record, TextField{1, 5}), "abcde");
}

// Here 6 is the first length above the capacity and 255 the highest a byte can hold; each is read
// as 5.
TEST(RecordFields, TextLengthAboveCapacityIsCutAndNothingBeyondIsRead) {
  // The record is exactly the field, so a read past it would leave the
  // allocation (and fail under the address sanitizer).
  for (uint8_t length : {6, 200, 255}) {
    SCOPED_TRACE(length);
    Bytes record{length, 'a', 'b', 'c', 'd', 'e'};
    EXPECT_EQ(GetText(record, TextField{0, 5}), "abcde");
  }
}

}  // namespace
