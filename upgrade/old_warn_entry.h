// The warning-list entry of the earlier version: VIGILORN.DAT was a file of
// these, 262 bytes each, no header. It is the first 262 bytes of today's
// WarnEntry, without the RealName that the installer now adds.
//
// Offset Size Type                 Field
//      0  256 text, up to 255      Name (the key into LORD's player file)
//    256    2 signed 16-bit        DaysLeft
//    258    2 signed 16-bit        LastDayStamp
//    260    1 8-bit flag           TriedDragon
//    261    1 8-bit flag           GraceGiven
// Integers little-endian. A trailing fragment shorter than 262 bytes is not
// an entry.
#pragma once

#include <array>
#include <cstdint>

#include "lib/record_fields.h"
#include "lib/warn_entry.h"

constexpr int kOldWarnEntrySize = 262;

struct OldWarnEntry {
  std::array<uint8_t, kOldWarnEntrySize> Bytes{};
};

constexpr TextField kOldWarnName{0, 255};
// DaysLeft, LastDayStamp, TriedDragon and GraceGiven: offsets 256 to 261,
// the same place as in WarnEntry.
constexpr int kOldWarnFieldsOffset = 256;
constexpr int kOldWarnFieldsSize = 6;

static_assert(FieldsFit(kOldWarnEntrySize, kOldWarnName));
// The four fields are copied into today's entry at the same place.
static_assert(kOldWarnFieldsOffset >= 0 &&
              kOldWarnFieldsOffset + kOldWarnFieldsSize <= kOldWarnEntrySize &&
              kOldWarnFieldsOffset + kOldWarnFieldsSize <= kWarnEntrySize);
