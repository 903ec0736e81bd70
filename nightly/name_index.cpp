// The RealName index of the warning list: linear probing in a power-of-two
// table, grown at seven eighths full.
#include "nightly/name_index.h"

#include <algorithm>

namespace {

// The slot a hash starts at: its bits mixed once more, so names that
// differ only at their end spread over the whole table.
size_t HomeSlot(uint32_t hash, size_t mask) {
  uint32_t h = hash;
  h ^= h >> 16;
  h *= 0x85EBCA6Bu;
  h ^= h >> 13;
  h *= 0xC2B2AE35u;
  h ^= h >> 16;
  return h & mask;
}

void Place(std::vector<NameIndexSlot>& slots, NameIndexSlot slot) {
  size_t mask = slots.size() - 1;
  size_t at = HomeSlot(slot.Hash, mask);
  while (slots[at].Index != kNoEntry) at = (at + 1) & mask;
  slots[at] = slot;
}

void Rebuild(NameIndex& table, size_t capacity) {
  std::vector<NameIndexSlot> slots(capacity, NameIndexSlot{0, kNoEntry});
  for (const NameIndexSlot& slot : table.Slots) {
    if (slot.Index != kNoEntry) Place(slots, slot);
  }
  table.Slots.swap(slots);
}

// Room for names without passing seven eighths (names at most
// kNameIndexMaxNames, so the doubling stays far from wrapping).
size_t CapacityFor(size_t names) {
  names = std::min(names, kNameIndexMaxNames);
  size_t capacity = 16;
  while (capacity - capacity / 8 < names) capacity *= 2;
  return capacity;
}

}  // namespace

uint32_t NameHash(std::string_view name) {
  uint32_t hash = 2166136261u;  // FNV-1a
  for (char c : name) {
    hash ^= static_cast<uint8_t>(c);
    hash *= 16777619u;
  }
  return hash;
}

void NameIndexReserve(NameIndex& table, size_t names) {
  size_t capacity = CapacityFor(names);
  if (capacity > table.Slots.size()) Rebuild(table, capacity);
}

bool NameIndexAdd(NameIndex& table, std::string_view name, uint32_t index,
                  const HasName& has_name) {
  uint32_t hash = NameHash(name);
  if (!table.Slots.empty()) {
    size_t mask = table.Slots.size() - 1;
    for (size_t at = HomeSlot(hash, mask); table.Slots[at].Index != kNoEntry;
         at = (at + 1) & mask) {
      const NameIndexSlot& slot = table.Slots[at];
      if (slot.Hash == hash && has_name(slot.Index)) return true;
    }
  }
  if (table.Used >= kNameIndexMaxNames) return false;
  NameIndexReserve(table, table.Used + 1);
  Place(table.Slots, NameIndexSlot{hash, index});
  table.Used++;
  return true;
}

std::optional<uint32_t> NameIndexFind(const NameIndex& table,
                                      std::string_view name,
                                      const HasName& has_name) {
  if (table.Slots.empty()) return std::nullopt;
  uint32_t hash = NameHash(name);
  size_t mask = table.Slots.size() - 1;
  for (size_t at = HomeSlot(hash, mask); table.Slots[at].Index != kNoEntry;
       at = (at + 1) & mask) {
    const NameIndexSlot& slot = table.Slots[at];
    if (slot.Hash == hash && has_name(slot.Index)) return slot.Index;
  }
  return std::nullopt;
}
