// The warning list VIGILORN.DAT, read once per run a block at a time and
// indexed by RealName; entries are read back from the file as lookups need
// them.
#include "nightly/warn_list.h"

#include <algorithm>

#include "nightly/nightly_state.h"
#include "nightly/problems.h"
#include "nightly/redo.h"
#include "platform/errors.h"

namespace {

// Entries read at a time while the list is indexed: about 64 KiB.
constexpr long kEntriesPerBlock = 65536 / kWarnEntrySize;

std::string_view RealNameOf(const uint8_t* entry) {
  // A length byte of at most 255 always fits the field.
  return std::string_view(
      reinterpret_cast<const char*>(entry) + kWarnRealName.Offset + 1,
      entry[kWarnRealName.Offset]);
}

// The entry at index as the list holds it now: kept in memory, in the
// night's journal, in the file as the run found it, or (between the file's
// end and an entry a stopped run made beyond it) all zeros.
void ReadListEntry(NightlyState& night, long index, WarnEntry& entry) {
  WarnListCache& list = night.WarnList;
  auto kept = list.Kept.find(index);
  if (kept != list.Kept.end()) {
    entry = kept->second;
    return;
  }
  if (PlannedEntry(night.Plan, night.Log, index, entry)) return;
  entry.Bytes.fill(0);
  // The night changes the file only once it is planned whole.
  if (!RecIsOpen(list.Reader) || index >= list.FileCount) return;
  int64_t got = 0;
  CheckIo(RecReadBlock(list.Reader, index, 1, entry.Bytes.data(), got),
          kWarnEntryLookup, kWarnFileName);
  if (got < 1) entry.Bytes.fill(0);
}

HasName EntryHasName(NightlyState& night, std::string_view name) {
  return [&night, name](uint32_t index) {
    WarnEntry entry;
    ReadListEntry(night, index, entry);
    return RealNameOf(entry.Bytes.data()) == name;
  };
}

// A list longer than kMaxWarnEntries is refused before anything is done,
// and the run never makes it longer, so the editor can always open what it
// leaves; every entry of such a list fits the index.
static_assert(kMaxWarnEntries <= static_cast<int64_t>(kNameIndexMaxNames));

// Ends the run on a list it cannot hold: entries is how many it holds, and
// adding tells that a player needs one more. The night is still being
// planned, so nothing was written.
[[noreturn]] void StopOnListLength(NightlyState& night, int64_t entries,
                                   bool adding) {
  std::string holds = "it holds " + std::to_string(entries) + " entries";
  GiveUpNight(
      night.Plan, night.Log,
      {std::string(adding ? "Could not add an entry to " : "Could not read ") +
           AbsoluteHostPath(kWarnFileName) + ":",
       (adding ? holds + ", the most a warning list can hold."
               : holds + ", more than the " + std::to_string(kMaxWarnEntries) +
                     " a warning list can hold.") +
           "  Nothing was done."});
}

void IndexEntry(NightlyState& night, long index, std::string_view name,
                const HasName& has_name) {
  if (!NameIndexAdd(night.WarnList.FirstIndex, name,
                    static_cast<uint32_t>(index), has_name)) {
    StopOnListLength(night, index, true);
  }
}

// The bytes behind the last whole entry (a list cut short) are no entry:
// the player they held gets a new one, written over them. The sysop hears
// of it, for that player's count starts again.
void TellFragment(NightlyState& night, int64_t fragment) {
  ReportProblem(
      night.Log, night.Plan,
      {AbsoluteHostPath(kWarnFileName) + " has a trailing fragment of " +
           std::to_string(fragment) + " bytes;",
       "it is not an entry, and the next new entry is written over "
       "it."});
}

// In a dry run, the entries a stopped run's steps leave, laid over the
// list as read and tallied against it (a real run has finished them).
void LayStoppedRun(WarnListCache& list, DryRunTally& tally) {
  LayStoppedRunOverList(tally, list.Kept);
  for (const auto& [index, entry] : list.Kept) {
    WarnEntry was;
    int64_t got = 0;
    if (index < list.FileCount) {
      CheckIo(RecReadBlock(list.Reader, index, 1, was.Bytes.data(), got),
              kWarnEntryLookup, kWarnFileName);
    }
    if (got < 1) was.Bytes.fill(0);
    TallyStoppedRunEntry(tally, index, was, index >= list.FileCount);
  }
}

// Reads the list a block at a time and indexes it. Only a list that is not
// there is made anew; one that is there but cannot be read ends the run,
// since guessing it empty would start every player's count again and
// creating it would destroy it.
void LoadWarnList(NightlyState& night) {
  WarnListCache& list = night.WarnList;
  CloseWarnList(list);
  list.Loaded = true;
  int error = RecOpen(list.Reader, kWarnFileName, kWarnEntrySize,
                      RecordMode::kReadOnly);
  if (error == kDosFileNotFound) {
    // A stopped run may have planned the list that is not made yet.
    LayStoppedRun(list, night.Plan.Tally);
    if (list.Kept.empty()) return;
  } else {
    int64_t entries = 0, fragment = 0;
    if (error == 0) error = RecCount(list.Reader, entries, &fragment);
    CheckIo(error, kWarnEntryLookup, kWarnFileName);
    if (entries > kMaxWarnEntries) StopOnListLength(night, entries, false);
    list.FileCount = static_cast<long>(entries);
    if (fragment != 0) TellFragment(night, fragment);
    LayStoppedRun(list, night.Plan.Tally);
  }
  list.Exists = true;
  list.Count = list.FileCount;
  if (!list.Kept.empty()) {
    list.Count = std::max(list.Count, list.Kept.rbegin()->first + 1);
  }
  list.CountAtStart = list.Count;
  // Each player can add one entry.
  NameIndexReserve(list.FirstIndex, static_cast<size_t>(list.Count) +
                                        static_cast<size_t>(std::max(
                                            0L, night.Players.Records)));
  std::vector<uint8_t> block(static_cast<size_t>(kEntriesPerBlock) *
                             kWarnEntrySize);
  WarnEntry zeros;
  // The entry a candidate name was last read from: a list with many
  // entries of one name reads it once, not once an entry.
  long memo_index = -1;
  WarnEntry memo;
  for (long first = 0; first < list.Count; first += kEntriesPerBlock) {
    int64_t got = 0;
    if (first < list.FileCount) {
      long want = std::min(kEntriesPerBlock, list.FileCount - first);
      CheckIo(RecReadBlock(list.Reader, first, want, block.data(), got),
              kWarnEntryLookup, kWarnFileName);
    }
    long last = std::min(list.Count, first + kEntriesPerBlock);
    for (long i = first; i < last; ++i) {
      auto kept = list.Kept.find(i);
      const uint8_t* entry =
          kept != list.Kept.end() ? kept->second.Bytes.data()
          : i - first < got
              ? &block[static_cast<size_t>(i - first) * kWarnEntrySize]
              : zeros.Bytes.data();
      std::string_view name = RealNameOf(entry);
      IndexEntry(night, i, name, [&](uint32_t candidate) {
        if (memo_index != static_cast<long>(candidate)) {
          ReadListEntry(night, candidate, memo);
          memo_index = candidate;
        }
        return RealNameOf(memo.Bytes.data()) == name;
      });
    }
  }
}

}  // namespace

void InitWarnEntry(PlayerInHand& hand) {
  auto& entry = hand.Entry.Bytes;
  const auto& player = hand.Player.Bytes;
  entry.fill(0);
  PutText(entry, kWarnName, GetText(player, kPlayerName));
  PutText(entry, kWarnRealName, GetText(player, kPlayerRealName));
  PutInt16(entry, kDaysLeft, 8);
  PutInt16(entry, kLastDayStamp, GetInt16(player, kPlayDayStamp));
  PutInt8(entry, kTriedDragon, 0);
  PutInt8(entry, kGraceGiven, 0);
  hand.NewEntry = true;
}

void EnsureWarnFile(NightlyState& night) {
  WarnListCache& list = night.WarnList;
  if (!list.Loaded) LoadWarnList(night);
  if (list.Exists) return;
  // No list yet: the new entry becomes entry 0 of a new file.
  list.Exists = true;
  list.Count = 0;
}

std::optional<long> FindWarnEntry(NightlyState& night,
                                  std::string_view real_name) {
  WarnListCache& list = night.WarnList;
  if (!list.Loaded) LoadWarnList(night);
  WarnEntry found;
  std::optional<uint32_t> index =
      NameIndexFind(list.FirstIndex, real_name, [&](uint32_t candidate) {
        ReadListEntry(night, candidate, found);
        return RealNameOf(found.Bytes.data()) == real_name;
      });
  if (!index) return std::nullopt;
  night.Hand.Entry = found;
  return static_cast<long>(*index);
}

long AppendWarnEntry(NightlyState& night) {
  WarnListCache& list = night.WarnList;
  if (!list.Loaded) LoadWarnList(night);
  if (list.Count >= kMaxWarnEntries) {
    StopOnListLength(night, list.Count, true);
  }
  InitWarnEntry(night.Hand);
  long index = list.Count;
  list.Kept[index] = night.Hand.Entry;
  list.Count = index + 1;
  std::string_view name = RealNameOf(night.Hand.Entry.Bytes.data());
  IndexEntry(night, index, name, EntryHasName(night, name));
  return index;
}

bool GracePeriodDue(const WarnEntry& entry, const NightlySettings& settings) {
  return GetInt8(entry.Bytes, kTriedDragon) == 1 &&
         settings.GracePeriod == "Y" && GetInt8(entry.Bytes, kGraceGiven) == 0;
}

void CloseWarnList(WarnListCache& list) {
  RecClose(list.Reader);
  list = WarnListCache();
}
