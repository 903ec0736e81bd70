// A stopped nightly run's journal, as the other programs see it.
#include "lib/stopped_night.h"

#include <algorithm>
#include <vector>

#include "platform/errors.h"

// Reads the nightly run's journal for programs that must not finish it themselves.
// StoppedNightWaits needs only the verdict, while LayPendingJournalOverList replays the open steps
// on a list in memory and asks PlaceStepEntry where each one goes. The steps are laid in journal
// order, each on the list as the ones before it left it.
bool StoppedNightWaits() {
  return CheckNightJournal(kJournalFileName).Verdict ==
         JournalVerdict::kCommitted;
}

namespace {

std::string_view EntryRealName(const std::string& list, long index) {
  size_t at =
      static_cast<size_t>(index) * kWarnEntrySize + kWarnRealName.Offset;
  // The byte in front of the characters is the length, read as unsigned so that one above 127 does
  // not turn negative.
  return std::string_view(list.data() + at + 1, static_cast<uint8_t>(list[at]));
}

}  // namespace

long PlaceStepEntry(const NightStep& step, long count,
                    const std::function<std::string(long)>& real_name,
                    bool& his) {
  his = true;
  if (step.EntryIndex < count) {
    const std::string there = real_name(step.EntryIndex);
    if (there == step.RealName) return step.EntryIndex;
    // Only a step that makes its entry may take an empty place; for an older entry the search
    // below goes on.
    if (step.NewEntry && there.empty()) {
      his = false;
      return step.EntryIndex;
    }
  }
  // An index equal to count means the entry belongs right at the end, so no search by name is
  // made.
  if (step.EntryIndex != count) {
    for (long i = 0; i < count; ++i) {
      if (real_name(i) == step.RealName) return i;
    }
  }
  his = false;
  return count;
}

void LayPendingJournalOverList(std::string& list_bytes) {
  JournalShape shape = CheckNightJournal(kJournalFileName);
  if (shape.Verdict != JournalVerdict::kCommitted) return;
  std::vector<NightStep> steps;
  std::vector<int32_t> done;
  // All records are gathered before any step is laid, because a step is known to be open only when
  // no done mark for it turns up.
  ForEachNightRecord(kJournalFileName, [&](const NightRecord& record) {
    if (record.Kind == NightRecordKind::kStep) steps.push_back(record.Step);
    if (record.Kind == NightRecordKind::kStepDone) done.push_back(record.Seq);
    return true;
  });
  // Drops an incomplete entry at the end, so that a new one starts on an entry boundary.
  list_bytes.resize(list_bytes.size() / kWarnEntrySize * kWarnEntrySize);
  for (const NightStep& step : steps) {
    if (std::find(done.begin(), done.end(), step.Seq) != done.end()) continue;
    bool his = false;
    const long index = PlaceStepEntry(
        step, static_cast<long>(list_bytes.size() / kWarnEntrySize),
        [&](long i) { return std::string(EntryRealName(list_bytes, i)); }, his);
    const size_t where = static_cast<size_t>(index) * kWarnEntrySize;
    // An entry of his that is not as the step found it is a later night's,
    // and stays, as the finishing leaves it.
    if (his && list_bytes.compare(
                   where, kWarnEntrySize,
                   reinterpret_cast<const char*>(step.EntryBefore.Bytes.data()),
                   kWarnEntrySize) != 0) {
      continue;
    }
    // The index is at most the count, so this adds exactly one entry, filled at once below.
    if (list_bytes.size() < where + kWarnEntrySize) {
      list_bytes.resize(where + kWarnEntrySize);
    }
    list_bytes.replace(
        where, kWarnEntrySize,
        reinterpret_cast<const char*>(step.EntryAfter.Bytes.data()),
        kWarnEntrySize);
  }
}
