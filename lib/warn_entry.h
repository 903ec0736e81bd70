// The warning list VIGILORN.DAT: a file of 518-byte entries, no header. A
// trailing fragment shorter than an entry is not an entry. Entries are kept
// whole as read and written back whole.
//
// Offset Size Type                 Field
//      0  256 text, up to 255      Name ("X" marks an inactive entry)
//    256    2 signed 16-bit        DaysLeft
//    258    2 signed 16-bit        LastDayStamp
//    260    1 8-bit flag           TriedDragon
//    261    1 8-bit flag           GraceGiven
//    262  256 text, up to 255      RealName (the lookup key)
// Integers little-endian.
#pragma once

#include <array>
#include <cstdint>

#include "lib/record_fields.h"

constexpr int kWarnEntrySize = 518;
constexpr const char* kWarnFileName = "VIGILORN.DAT";
// The most entries a warning list holds: 1,048,576 (543,162,368 bytes), far
// more than any LORD ever warns, and little enough for the nightly run's
// index of their names on a 32-bit host. A longer list is refused.
constexpr int64_t kMaxWarnEntries = 1048576;

struct WarnEntry {
  std::array<uint8_t, kWarnEntrySize> Bytes{};
};

constexpr TextField kWarnName{0, 255};
constexpr Int16Field kDaysLeft{256};
constexpr Int16Field kLastDayStamp{258};
constexpr Int8Field kTriedDragon{260};
constexpr Int8Field kGraceGiven{261};
constexpr TextField kWarnRealName{262, 255};

static_assert(FieldsFit(kWarnEntrySize, kWarnName, kDaysLeft, kLastDayStamp,
                        kTriedDragon, kGraceGiven, kWarnRealName));
