// LORD's player record: PLAYER.DAT is a file of these, 236 bytes each, no
// header. A record is kept whole as read and written back whole, so the
// bytes the system does not know are carried through untouched.
//
// Offset Size Field          Offset Size Field
//      0   21 Name (text 20)    127    2 Level
//     21   51 RealName (50)     129    2 PlayDayStamp
//     72    2 Pool              131   21 ArmourName (20)
//     78    2 PoolMax           152    2 ArmourNumber
//     80    2 WeaponNumber      154    1 DragonMarkB
//     82   21 WeaponName (20)   155    1 Byte155
//    103    2 Word103           156    2 Word156
//    109    4 Money             158    4 Experience
//    113    4 Long113           162    1 Sex (5 = female)
//    117    2 Defense           163    1 Byte163
//    119    2 Strength          166    2 Word166
//    121    2 Word121           180    2 Word180
//    123    2 DragonMarkA       210    2 Word210
//    125    2 Word125           212    2 DragonKills
//    214..219 1 each Byte214..Byte219    227 2 Word227   229 2 Word229
//    231    1 Byte231           232    1 Byte232
// Not covered, carried through: 74-77, 105-108, 164-165, 168-179, 182-209,
// 220-226, 233-235. All integers little-endian; 16/32-bit ones signed.
#pragma once

#include <array>
#include <cstdint>

#include "lib/record_fields.h"

constexpr int kPlayerRecordSize = 236;

struct PlayerRecord {
  std::array<uint8_t, kPlayerRecordSize> Bytes{};
};

constexpr TextField kPlayerName{0, 20};
constexpr TextField kPlayerRealName{21, 50};
constexpr Int16Field kPool{72};
constexpr Int16Field kPoolMax{78};
constexpr Int16Field kWeaponNumber{80};
constexpr TextField kWeaponName{82, 20};
constexpr Int16Field kWord103{103};
constexpr Int32Field kMoney{109};
constexpr Int32Field kLong113{113};
constexpr Int16Field kDefense{117};
constexpr Int16Field kStrength{119};
constexpr Int16Field kWord121{121};
constexpr Int16Field kDragonMarkA{123};
constexpr Int16Field kWord125{125};
constexpr Int16Field kLevel{127};
constexpr Int16Field kPlayDayStamp{129};
constexpr TextField kArmourName{131, 20};
constexpr Int16Field kArmourNumber{152};
constexpr Int8Field kDragonMarkB{154};
constexpr Int8Field kByte155{155};
constexpr Int16Field kWord156{156};
constexpr Int32Field kExperience{158};
constexpr Int8Field kSex{162};
constexpr Int8Field kByte163{163};
constexpr Int16Field kWord166{166};
constexpr Int16Field kWord180{180};
constexpr Int16Field kWord210{210};
constexpr Int16Field kDragonKills{212};
constexpr Int8Field kByte214{214};
constexpr Int8Field kByte215{215};
constexpr Int8Field kByte216{216};
constexpr Int8Field kByte217{217};
constexpr Int8Field kByte218{218};
constexpr Int8Field kByte219{219};
constexpr Int16Field kWord227{227};
constexpr Int16Field kWord229{229};
constexpr Int8Field kByte231{231};
constexpr Int8Field kByte232{232};

// The fields by name, in the order they lie in the record: the one list
// that the tables going over the record (the fields a penalty assigns, the
// dry run's summary, the journal's fields) take theirs from.
inline constexpr LayoutField kPlayerLayout[] = {
    Named("Name", kPlayerName),
    Named("RealName", kPlayerRealName),
    Named("Pool", kPool),
    Named("PoolMax", kPoolMax),
    Named("WeaponNumber", kWeaponNumber),
    Named("WeaponName", kWeaponName),
    Named("Word103", kWord103),
    Named("Money", kMoney),
    Named("Long113", kLong113),
    Named("Defense", kDefense),
    Named("Strength", kStrength),
    Named("Word121", kWord121),
    Named("DragonMarkA", kDragonMarkA),
    Named("Word125", kWord125),
    Named("Level", kLevel),
    Named("PlayDayStamp", kPlayDayStamp),
    Named("ArmourName", kArmourName),
    Named("ArmourNumber", kArmourNumber),
    Named("DragonMarkB", kDragonMarkB),
    Named("Byte155", kByte155),
    Named("Word156", kWord156),
    Named("Experience", kExperience),
    Named("Sex", kSex),
    Named("Byte163", kByte163),
    Named("Word166", kWord166),
    Named("Word180", kWord180),
    Named("Word210", kWord210),
    Named("DragonKills", kDragonKills),
    Named("Byte214", kByte214),
    Named("Byte215", kByte215),
    Named("Byte216", kByte216),
    Named("Byte217", kByte217),
    Named("Byte218", kByte218),
    Named("Byte219", kByte219),
    Named("Word227", kWord227),
    Named("Word229", kWord229),
    Named("Byte231", kByte231),
    Named("Byte232", kByte232),
};
static_assert(LayoutFits(kPlayerRecordSize, kPlayerLayout));

// The layout's entry of a field of the record. Where a constant is needed,
// a field that is not in the layout (or not of that size) does not compile.
template <typename Field>
constexpr LayoutField PlayerField(Field field) {
  for (const LayoutField& named : kPlayerLayout) {
    if (named.Offset == field.Offset && named.Size == FieldSize(field))
      return named;
  }
  throw "not a field of the player record's layout";
}
