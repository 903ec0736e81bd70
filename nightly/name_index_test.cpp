// Tests of the RealName index: the first entry of a name is the one found,
// names with one hash and names sharing a slot are told apart, and a name
// added later is found by the next lookup.
#include "nightly/name_index.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

// The entries' names, as the list holds them; the index reads them back.
struct Names {
  std::vector<std::string> names;
  int reads = 0;
  HasName Has(const std::string& name) {
    return [this, name](uint32_t index) {
      ++reads;
      return names.at(index) == name;
    };
  }
  void Add(NameIndex& table, const std::string& name) {
    names.push_back(name);
    NameIndexAdd(table, name, static_cast<uint32_t>(names.size() - 1),
                 Has(name));
  }
  std::optional<uint32_t> Find(const NameIndex& table,
                               const std::string& name) {
    return NameIndexFind(table, name, Has(name));
  }
};

TEST(NameIndex, FirstEntryOfANameHashCollisionsAndLaterNames) {
  // Two names with one FNV-1a hash.
  const std::string a = "Player 180348", b = "Player 1096424";
  ASSERT_EQ(NameHash(a), NameHash(b));

  NameIndex table;
  Names list;
  for (const char* name : {"Seth", "Violet", "Seth", "", "violet", ""}) {
    list.Add(table, name);
  }
  list.Add(table, a);  // 6
  list.Add(table, b);  // 7
  list.Add(table, a);  // 8
  // Enough names to grow the table several times from its first size.
  for (int i = 0; i < 1000; ++i) list.Add(table, "Gone " + std::to_string(i));
  EXPECT_GT(table.Slots.size(), 1000u);
  EXPECT_EQ(table.Used, 1000u + 6u);

  struct Case {
    std::string name;
    std::optional<uint32_t> index;
  } cases[] = {
      {"Seth", 0},
      {"Violet", 1},
      {"violet", 4},
      {"", 3},
      {a, 6},
      {b, 7},
      {"Gone 0", 9},
      {"Gone 999", 1008},
      {"Nobody", std::nullopt},
      {"Seth ", std::nullopt},
  };
  for (const Case& c : cases)
    EXPECT_EQ(list.Find(table, c.name), c.index) << c.name;

  // A name added after the lookups is found by the next one, and one that
  // is there already keeps its first entry.
  EXPECT_EQ(list.Find(table, "New"), std::nullopt);
  list.Add(table, "New");
  list.Add(table, "New");
  list.Add(table, "Seth");
  EXPECT_EQ(list.Find(table, "New"), 1009u);
  EXPECT_EQ(list.Find(table, "Seth"), 0u);

  // A lookup reads back only the entries whose hash matches.
  list.reads = 0;
  EXPECT_EQ(list.Find(table, "Gone 500"), 509u);
  EXPECT_EQ(list.reads, 1);
}

TEST(NameIndex, EmptyAndReservedTables) {
  NameIndex table;
  Names list;
  EXPECT_EQ(list.Find(table, "Seth"), std::nullopt);
  NameIndexReserve(table, 100000);
  size_t reserved = table.Slots.size();
  EXPECT_LE(reserved * sizeof(NameIndexSlot), 12u * 100000u);
  for (int i = 0; i < 100000; ++i) list.Add(table, "P" + std::to_string(i));
  EXPECT_EQ(table.Slots.size(), reserved);  // no growing on the way
  EXPECT_EQ(list.Find(table, "P77777"), 77777u);
}

TEST(NameIndex, RefusesNamesBeyondItsBound) {
  // A count no table can hold (a list of gigabytes, a size_t of 32 bits)
  // reserves the largest table, and the doubling never wraps to 0.
  NameIndex table;
  NameIndexReserve(table, SIZE_MAX);
  EXPECT_EQ(table.Slots.size(), 2 * kNameIndexMaxNames);
  EXPECT_EQ(kNameIndexMaxNames, 1048576u);
  Names list;
  list.Add(table, "Seth");
  // Full: a new name is refused, one that is there is still taken.
  table.Used = kNameIndexMaxNames;
  list.names.push_back("Violet");
  EXPECT_FALSE(NameIndexAdd(table, "Violet", 1, list.Has("Violet")));
  list.names.push_back("Seth");
  EXPECT_TRUE(NameIndexAdd(table, "Seth", 2, list.Has("Seth")));
  EXPECT_EQ(list.Find(table, "Seth"), 0u);
  EXPECT_EQ(list.Find(table, "Violet"), std::nullopt);
}

}  // namespace
