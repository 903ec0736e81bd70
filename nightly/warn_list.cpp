// The warning list VIGILORN.DAT, read once per run and indexed by RealName.
#include "nightly/warn_list.h"

#include <algorithm>

#include "nightly/dry_run.h"
#include "nightly/nightly_state.h"
#include "platform/errors.h"

static WarnListCache& List() { return Night.warn_list; }

static std::string RealNameAt(long index) {
  if (static_cast<size_t>(index + 1) * kWarnEntrySize > List().bytes.size()) {
    return "";
  }
  std::span<const uint8_t> entry(&List().bytes[index * kWarnEntrySize],
                                 kWarnEntrySize);
  return GetText(entry, kWarnRealName);
}

// Night.entry into the kept copy at index.
static void PutInMemory(long index) {
  WarnListCache& list = List();
  size_t end = static_cast<size_t>(index + 1) * kWarnEntrySize;
  if (list.bytes.size() < end) list.bytes.resize(end);
  std::copy(Night.entry.bytes.begin(), Night.entry.bytes.end(),
            list.bytes.begin() + index * kWarnEntrySize);
}

static void IndexEntry(long index) {
  List().first_index.emplace(RealNameAt(index), index);  // keeps the lowest
}

// Reads the whole list in one go. Only a list that is not there is made
// anew; one that is there but cannot be read ends the run, since guessing it
// empty would start every player's count again and creating it would
// destroy it.
static void LoadWarnList() {
  WarnListCache& list = List();
  list = WarnListCache();
  list.loaded = true;
  RecordFile file;
  int error =
      RecOpen(file, kWarnFileName, kWarnEntrySize, RecordMode::kReadOnly);
  if (error == kDosFileNotFound) return;
  list.exists = true;
  list.on_disk = true;
  if (error == 0) error = RecReadAll(file, list.bytes);
  RecClose(file);
  CheckIo(error, "FindWarnEntry", kWarnFileName);
  list.count = static_cast<long>(list.bytes.size() / kWarnEntrySize);
  list.bytes.resize(static_cast<size_t>(list.count) * kWarnEntrySize);
  if (DryRun()) {
    LayStoppedRunOverList(list.bytes);
    list.count = static_cast<long>(list.bytes.size() / kWarnEntrySize);
  }
  list.count_at_start = list.count;
  for (long i = 0; i < list.count; ++i) IndexEntry(i);
}

// Writes Night.entry at index, opening (or making) the file for writing on
// first use.
static void WriteEntry(long index, const char* routine) {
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
  CheckIo(RecWrite(list.file, Night.entry.bytes.data()), routine,
          kWarnFileName);
  list.written = true;
  PutInMemory(index);
}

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
  list.bytes.clear();
  list.first_index.clear();
  list.count = 0;
}

std::optional<long> FindWarnEntry(std::string_view real_name) {
  if (!List().loaded) LoadWarnList();
  WarnListCache& list = List();
  auto found = list.first_index.find(std::string(real_name));
  if (found == list.first_index.end()) return std::nullopt;
  const uint8_t* first = &list.bytes[found->second * kWarnEntrySize];
  std::copy(first, first + kWarnEntrySize, Night.entry.bytes.begin());
  return found->second;
}

long AppendWarnEntry() {
  if (!List().loaded) LoadWarnList();
  WarnListCache& list = List();
  InitWarnEntry();
  long index = list.count;
  PutInMemory(index);
  list.count = index + 1;
  IndexEntry(index);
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
  list = WarnListCache();
}
