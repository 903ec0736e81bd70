// The warning list VIGILORN.DAT, read once per run a block at a time and
// indexed by RealName; entries are read back from the file as lookups need
// them.
#include "nightly/warn_list.h"

#include <algorithm>

#include "nightly/dry_run.h"
#include "nightly/nightly_state.h"
#include "platform/errors.h"

namespace {

// Entries read at a time while the list is indexed: about 64 KiB.
constexpr long kEntriesPerBlock = 65536 / kWarnEntrySize;

WarnListCache& List() { return Night.warn_list; }

std::string_view RealNameOf(const uint8_t* entry) {
  // A length byte of at most 255 always fits the field.
  return std::string_view(
      reinterpret_cast<const char*>(entry) + kWarnRealName.offset + 1,
      entry[kWarnRealName.offset]);
}

// The entry at index as the list holds it now: kept in memory, in the file,
// or (between the file's end and an entry a stopped run made beyond it)
// all zeros.
void ReadEntry(long index, WarnEntry& entry) {
  WarnListCache& list = List();
  auto kept = list.kept.find(index);
  if (kept != list.kept.end()) {
    entry = kept->second;
    return;
  }
  entry.bytes.fill(0);
  // A real run's writes are in the file; a dry run's never are, so the file
  // holds only what it held at the start.
  RecordFile* file = nullptr;
  if (list.file_open && !list.file.dry) {
    file = &list.file;
  } else if (list.reader_open && index < list.file_count) {
    file = &list.reader;
  }
  if (file == nullptr) return;
  long got = 0;
  CheckIo(RecReadBlock(*file, index, 1, entry.bytes.data(), got),
          "FindWarnEntry", kWarnFileName);
  if (got < 1) {
    entry.bytes.fill(0);
  } else if (!DryRun()) {
    list.known_index = index;
    list.known = entry;
  }
}

HasName EntryHasName(std::string_view name) {
  return [name](uint32_t index) {
    WarnEntry entry;
    ReadEntry(index, entry);
    return RealNameOf(entry.bytes.data()) == name;
  };
}

void IndexEntry(long index, std::string_view name) {
  NameIndexAdd(List().first_index, name, static_cast<uint32_t>(index),
               EntryHasName(name));
}

// Reads the list a block at a time and indexes it. Only a list that is not
// there is made anew; one that is there but cannot be read ends the run,
// since guessing it empty would start every player's count again and
// creating it would destroy it.
void LoadWarnList() {
  WarnListCache& list = List();
  CloseWarnList();
  list.loaded = true;
  int error = RecOpen(list.reader, kWarnFileName, kWarnEntrySize,
                      RecordMode::kReadOnly);
  if (error == kDosFileNotFound) return;
  list.exists = true;
  list.on_disk = true;
  if (error == 0) list.reader_open = true;
  long fragment = 0;
  if (error == 0) error = RecCount(list.reader, list.file_count, &fragment);
  CheckIo(error, "FindWarnEntry", kWarnFileName);
  list.file_end = list.file_count;
  list.fragment_left = fragment > 0;
  if (DryRun()) LayStoppedRunOverList(list.kept);
  list.count = list.file_count;
  if (!list.kept.empty()) {
    list.count = std::max(list.count, list.kept.rbegin()->first + 1);
  }
  list.count_at_start = list.count;
  // Each player can add one entry.
  NameIndexReserve(list.first_index,
                   static_cast<size_t>(list.count) +
                       static_cast<size_t>(std::max(0L, Night.player_records)));
  std::vector<uint8_t> block(static_cast<size_t>(kEntriesPerBlock) *
                             kWarnEntrySize);
  WarnEntry zeros;
  for (long first = 0; first < list.count; first += kEntriesPerBlock) {
    long got = 0;
    if (first < list.file_count) {
      long want = std::min(kEntriesPerBlock, list.file_count - first);
      CheckIo(RecReadBlock(list.reader, first, want, block.data(), got),
              "FindWarnEntry", kWarnFileName);
    }
    long last = std::min(list.count, first + kEntriesPerBlock);
    for (long i = first; i < last; ++i) {
      auto kept = list.kept.find(i);
      const uint8_t* entry =
          kept != list.kept.end() ? kept->second.bytes.data()
          : i - first < got
              ? &block[static_cast<size_t>(i - first) * kWarnEntrySize]
              : zeros.bytes.data();
      IndexEntry(i, RealNameOf(entry));
    }
  }
}

// Writes Night.entry at index, opening (or making) the file for writing on
// first use.
void WriteEntry(long index, const char* routine) {
  WarnListCache& list = List();
  if (!list.file_open) {
    RecordMode mode =
        list.on_disk ? RecordMode::kReadWrite : RecordMode::kCreate;
    CheckIo(RecOpen(list.file, kWarnFileName, kWarnEntrySize, mode), routine,
            kWarnFileName);
    list.file_open = true;
    list.on_disk = true;
  }
  CheckIo(RecSeek(list.file, index), routine, kWarnFileName);
  const uint8_t* record = Night.entry.bytes.data();
  int error;
  if (list.file.dry) {
    error = RecWrite(list.file, record);
  } else if (index == list.known_index) {
    error = RecWriteOver(list.file, record, list.known.bytes.data(),
                         list.known.bytes.size());
  } else if (index >= list.file_end &&
             !(list.fragment_left && index == list.file_end)) {
    error = RecWriteOver(list.file, record, nullptr, 0);  // past the end
  } else {
    error = RecWrite(list.file, record);
  }
  CheckIo(error, routine, kWarnFileName);
  list.written = true;
  if (list.file.dry) {
    list.kept[index] = Night.entry;
  } else {
    list.kept.erase(index);  // the file has it now
    list.known_index = index;
    list.known = Night.entry;
    if (index >= list.file_end) {
      list.file_end = index + 1;
      list.fragment_left = false;  // written over, or left inside
    }
  }
}

}  // namespace

void InitWarnEntry() {
  auto& entry = Night.entry.bytes;
  const auto& player = Night.player.bytes;
  entry.fill(0);
  PutText(entry, kWarnName, GetText(player, kPlayerName));
  PutText(entry, kWarnRealName, GetText(player, kPlayerRealName));
  PutInt16(entry, kDaysLeft, 8);
  PutInt16(entry, kLastDayStamp, GetInt16(player, kPlayDayStamp));
  PutInt8(entry, kTriedDragon, 0);
  PutInt8(entry, kGraceGiven, 0);
  Night.new_entry = true;
}

void EnsureWarnFile() {
  if (!List().loaded) LoadWarnList();
  WarnListCache& list = List();
  if (list.exists) return;
  // No list yet: the new entry becomes entry 0 of a new file.
  list.exists = true;
  list.count = 0;
}

std::optional<long> FindWarnEntry(std::string_view real_name) {
  if (!List().loaded) LoadWarnList();
  WarnEntry found;
  std::optional<uint32_t> index =
      NameIndexFind(List().first_index, real_name, [&](uint32_t candidate) {
        ReadEntry(candidate, found);
        return RealNameOf(found.bytes.data()) == real_name;
      });
  if (!index) return std::nullopt;
  Night.entry = found;
  return static_cast<long>(*index);
}

long AppendWarnEntry() {
  if (!List().loaded) LoadWarnList();
  WarnListCache& list = List();
  InitWarnEntry();
  long index = list.count;
  list.kept[index] = Night.entry;
  list.count = index + 1;
  IndexEntry(index, RealNameOf(Night.entry.bytes.data()));
  return index;
}

bool GracePeriodDue() {
  const auto& entry = Night.entry.bytes;
  return GetInt8(entry, kTriedDragon) == 1 &&
         Night.settings.GracePeriod == "Y" && GetInt8(entry, kGraceGiven) == 0;
}

void SaveWarning(long index) { WriteEntry(index, "SaveWarning"); }

void SyncWarnList() {
  WarnListCache& list = List();
  if (!list.written) return;
  CheckIo(RecSync(list.file), "SaveWarning", kWarnFileName);
  list.written = false;
}

void CloseWarnList() {
  WarnListCache& list = List();
  if (list.file_open) {
    CheckIo(RecClose(list.file), "SaveWarning", kWarnFileName);
  }
  if (list.reader_open) RecClose(list.reader);
  list = WarnListCache();
}
