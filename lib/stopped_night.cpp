// A stopped nightly run's journal, as the other programs see it.
#include "lib/stopped_night.h"

#include <algorithm>
#include <vector>

#include "platform/errors.h"

bool StoppedNightWaits() {
  return CheckNightJournal(kJournalFileName).Verdict ==
         JournalVerdict::kCommitted;
}

namespace {

std::string_view EntryRealName(const std::string& list, long index) {
  size_t at =
      static_cast<size_t>(index) * kWarnEntrySize + kWarnRealName.Offset;
  return std::string_view(list.data() + at + 1, static_cast<uint8_t>(list[at]));
}

}  // namespace

long PlaceNightEntry(const std::string& list, const NightStep& step) {
  long count = static_cast<long>(list.size() / kWarnEntrySize);
  if (step.EntryIndex < count &&
      EntryRealName(list, step.EntryIndex) == step.RealName) {
    return step.EntryIndex;
  }
  if (step.EntryIndex == count) return count;
  for (long i = 0; i < count; ++i) {
    if (EntryRealName(list, i) == step.RealName) return i;
  }
  return count;
}

void LayPendingJournalOverList(std::string& list_bytes) {
  JournalShape shape = CheckNightJournal(kJournalFileName);
  if (shape.Verdict != JournalVerdict::kCommitted) return;
  std::vector<NightStep> steps;
  std::vector<int32_t> done;
  ForEachNightRecord(kJournalFileName, [&](const NightRecord& record) {
    if (record.Kind == NightRecordKind::kStep) steps.push_back(record.Step);
    if (record.Kind == NightRecordKind::kStepDone) done.push_back(record.Seq);
    return true;
  });
  list_bytes.resize(list_bytes.size() / kWarnEntrySize * kWarnEntrySize);
  for (const NightStep& step : steps) {
    if (std::find(done.begin(), done.end(), step.Seq) != done.end()) continue;
    long index = PlaceNightEntry(list_bytes, step);
    size_t where = static_cast<size_t>(index) * kWarnEntrySize;
    bool there = list_bytes.size() >= where + kWarnEntrySize;
    // Only an entry still as the step found it (or none, for a new one):
    // a later night's entry stays, as the finishing leaves it.
    const bool as_found =
        there ? !step.NewEntry &&
                    list_bytes.compare(where, kWarnEntrySize,
                                       reinterpret_cast<const char*>(
                                           step.EntryBefore.Bytes.data()),
                                       kWarnEntrySize) == 0
              : step.NewEntry;
    if (!as_found) continue;
    if (!there) list_bytes.resize(where + kWarnEntrySize);
    list_bytes.replace(
        where, kWarnEntrySize,
        reinterpret_cast<const char*>(step.EntryAfter.Bytes.data()),
        kWarnEntrySize);
  }
}
