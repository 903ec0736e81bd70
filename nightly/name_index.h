// The index of the warning list by RealName: for every RealName in the list,
// the index of its first entry, in a flat open-addressing table of 8 bytes a
// slot (the name's 32-bit hash and the entry's index), so a list of 100,000
// entries takes about a megabyte. The names themselves stay in the file: a
// slot whose hash matches is only a candidate, and the caller says whether
// the entry there really has the name (reading it back). Two names with one
// hash each keep a slot of their own; a name that is there already keeps
// its first slot, so the lowest index is always the one found.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

struct NameIndexSlot {
  uint32_t Hash = 0;
  uint32_t Index = 0;  // kNoEntry: the slot is free
};

struct NameIndex {
  std::vector<NameIndexSlot> Slots;  // a power of two of them, or none
  size_t Used = 0;
};

constexpr uint32_t kNoEntry = 0xFFFFFFFFu;

// The most names an index holds: 1,048,576, in a table of at most 2,097,152
// slots (16 MiB), small enough for a 32-bit host.
constexpr size_t kNameIndexMaxNames = size_t{1} << 20;

// Whether the entry at index has the name being looked for.
using HasName = std::function<bool(uint32_t index)>;

uint32_t NameHash(std::string_view name);

// Makes room for names names (at most kNameIndexMaxNames) without growing
// on the way.
void NameIndexReserve(NameIndex& table, size_t names);

// Adds name for the entry at index, unless the name is there already (an
// earlier entry has it: it stays the one found). False, and nothing added,
// when the index holds kNameIndexMaxNames names already.
bool NameIndexAdd(NameIndex& table, std::string_view name, uint32_t index,
                  const HasName& has_name);

// The index of the first entry with name, or none.
std::optional<uint32_t> NameIndexFind(const NameIndex& table,
                                      std::string_view name,
                                      const HasName& has_name);
