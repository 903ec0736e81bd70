// The files as a journal's redo reads them.
#include "nightly/redo_files.h"

#include <algorithm>

#include "lib/record_fields.h"
#include "lib/stopped_night.h"
#include "platform/errors.h"
#include "platform/routine_names.h"

bool HasMark(const std::vector<bool>& marks, int32_t seq) {
  return seq >= 0 && static_cast<size_t>(seq) < marks.size() &&
         marks[static_cast<size_t>(seq)];
}

void SetMark(std::vector<bool>& marks, int32_t seq) {
  if (seq < 0) return;
  if (marks.size() <= static_cast<size_t>(seq)) {
    marks.resize(static_cast<size_t>(seq) + 1);
  }
  marks[static_cast<size_t>(seq)] = true;
}

int32_t BegunRunOf(const RedoMarks& marks, int32_t seq) {
  return seq >= 0 && static_cast<size_t>(seq) < marks.BegunRun.size()
             ? marks.BegunRun[static_cast<size_t>(seq)]
             : -1;
}

void SetBegunRun(RedoMarks& marks, int32_t seq, int32_t run) {
  if (seq < 0) return;
  if (marks.BegunRun.size() <= static_cast<size_t>(seq)) {
    marks.BegunRun.resize(static_cast<size_t>(seq) + 1, -1);
  }
  int32_t& at = marks.BegunRun[static_cast<size_t>(seq)];
  at = std::max(at, run);
}

// In the boot that wrote them every mark is there: a kill keeps what was
// written, and a journal's marks go out before what they mark.
bool MarksComplete(const RedoFiles& f) { return f.SameBoot; }

bool MarksTrusted(RedoFiles& f, const std::string& dos_name) {
  if (!f.SameBoot || !f.JournalLocal) return false;
  auto known = f.LocalDisk.find(dos_name);
  if (known == f.LocalDisk.end()) {
    known = f.LocalDisk.emplace(dos_name, FileIsOnLocalDisk(dos_name)).first;
  }
  return known->second;
}

void NoteWritten(RedoFiles& f, const std::string& dos_name) {
  if (std::find(f.Written.begin(), f.Written.end(), dos_name) ==
      f.Written.end()) {
    f.Written.push_back(dos_name);
  }
}

int OpenPlayers(RedoFiles& f) {
  if (f.PlayersOpen) return kDosOk;
  int error = RecOpen(f.Players, f.Header.PlayerPath, kPlayerRecordSize,
                      f.Write ? RecordMode::kReadWrite : RecordMode::kReadOnly);
  if (error == 0) error = RecCount(f.Players, f.PlayerRecords, nullptr);
  if (error == 0) f.PlayersOpen = true;
  return error;
}

void OpenList(RedoFiles& f) {
  if (f.ListOpen) return;
  int error = RecOpen(f.List, kWarnFileName, kWarnEntrySize,
                      f.Write ? RecordMode::kReadWrite : RecordMode::kReadOnly);
  if (error == kDosFileNotFound && !f.Write) {
    // Deciding only: a list that is not there is not made, but must be
    // one that could be.
    CheckIo(FileCheckWritable(kWarnFileName), kWarnEntrySave, kWarnFileName);
    f.ListCount = 0;
    f.ListOpen = true;  // in hand: the empty list that would be made
    return;
  }
  if (error == kDosFileNotFound) {
    error = RecOpen(f.List, kWarnFileName, kWarnEntrySize, RecordMode::kCreate);
  }
  CheckIo(error, kWarnEntrySave, kWarnFileName);
  CheckIo(RecCount(f.List, f.ListCount, nullptr), kWarnEntrySave,
          kWarnFileName);
  f.ListOpen = true;
}

void CloseRedoFiles(RedoFiles& f) {
  if (f.PlayersOpen) RecClose(f.Players);
  f.PlayersOpen = false;
  if (f.ListOpen && RecIsOpen(f.List)) {
    CheckIo(RecClose(f.List), kWarnEntrySave, kWarnFileName);
  }
  f.ListOpen = false;
}

namespace {

bool ReadPlayer(RedoFiles& f, long index, PlayerRecord& record) {
  CheckIo(RecSeek(f.Players, index), kPlayerSave, "PLAYER.DAT");
  CheckIo(RecRead(f.Players, record.Bytes.data()), kPlayerSave, "PLAYER.DAT");
  return true;
}

}  // namespace

FoundPlayer FindStepPlayer(RedoFiles& f, const NightStep& step) {
  FoundPlayer found;
  if (step.PlayerIndex < f.PlayerRecords) {
    ReadPlayer(f, step.PlayerIndex, found.Now);
    if (GetText(found.Now.Bytes, kPlayerRealName) == step.RealName) {
      found.Index = step.PlayerIndex;
      return found;
    }
  }
  // LORD may have moved the players up (a compacted file): the one record
  // with his RealName is his; none, or two, and he is not found.
  constexpr int64_t kBlock = 256;
  std::vector<uint8_t> block(static_cast<size_t>(kBlock) * kPlayerRecordSize);
  long match = -1;
  int matches = 0;
  for (int64_t first = 0; first < f.PlayerRecords; first += kBlock) {
    int64_t got = 0;
    CheckIo(RecReadBlock(f.Players, first, kBlock, block.data(), got),
            kPlayerSave, "PLAYER.DAT");
    for (int64_t i = 0; i < got; ++i) {
      std::span<const uint8_t> record(
          block.data() + static_cast<size_t>(i) * kPlayerRecordSize,
          kPlayerRecordSize);
      if (GetText(record, kPlayerRealName) == step.RealName) {
        match = static_cast<long>(first + i);
        ++matches;
      }
    }
    if (got < kBlock) break;
  }
  if (matches == 1) {
    found.Index = match;
    ReadPlayer(f, match, found.Now);
  }
  return found;
}

long PlaceEntry(RedoFiles& f, const NightStep& step, WarnEntry& now,
                bool& there) {
  OpenList(f);
  return PlaceStepEntry(
      step, static_cast<long>(f.ListCount),
      [&](long i) {
        CheckIo(RecSeek(f.List, i), kWarnEntrySave, kWarnFileName);
        CheckIo(RecRead(f.List, now.Bytes.data()), kWarnEntrySave,
                kWarnFileName);
        return GetText(now.Bytes, kWarnRealName);
      },
      there);
}

StepDecision DecideStepOnFiles(RedoFiles& f, const RedoMarks& marks,
                               const NightStep& step, const FoundPlayer& player,
                               bool trusted, long& entry_index) {
  WarnEntry now;
  bool there = false;
  entry_index = PlaceEntry(f, step, now, there);
  StepFacts facts;
  facts.Step = &step;
  facts.Now = player.Now;
  facts.Entry = EntryStateOf(step, there ? &now : nullptr);
  facts.BegunRun = BegunRunOf(marks, step.Seq);
  facts.Done = HasMark(marks.Done, step.Seq);
  facts.Trusted = trusted;
  facts.MarksComplete = MarksComplete(f);
  return DecideStep(facts);
}

void PlannedPlace(const NightMessage& m, long long& write_at,
                  std::string& prefix) {
  prefix.clear();
  if (m.SizeBefore == kTextStateUnknown) {
    write_at = 0;
    return;
  }
  if (m.Carried) {
    write_at = m.SizeBefore;
    return;
  }
  TextAppendPlan(m.SizeBefore, m.TailBefore, write_at, prefix);
}

namespace {

// Whether the file holds bytes from offset from on (searched a block at a
// time, so a file of any size is looked through in little memory).
bool FileHolds(const std::string& file, long long from, long long size,
               const std::string& bytes) {
  constexpr size_t kBlock = 1 << 20;
  std::string block;
  for (long long at = from; at + static_cast<long long>(bytes.size()) <= size;
       at += static_cast<long long>(kBlock)) {
    if (FileReadAt(file, at, kBlock + bytes.size() - 1, block) != 0) {
      return false;
    }
    if (block.find(bytes) != std::string::npos) return true;
  }
  return false;
}

bool ZerosAt(const std::string& file, long long at, size_t size,
             long long file_size) {
  if (size == 0 || at < 0 || at + static_cast<long long>(size) > file_size) {
    return false;
  }
  std::string there;
  if (FileReadAt(file, at, size, there) != 0 || there.size() != size) {
    return false;
  }
  return there.find_first_not_of('\0') == std::string::npos;
}

}  // namespace

MessageFacts LookAtMessage(const NightMessage& m, const MessagePlace& place,
                           bool trusted, std::map<std::string, bool>& grown,
                           long long& hole_at, std::string& hole_prefix) {
  MessageFacts facts;
  facts.Trusted = trusted;
  facts.Placed = place.At >= 0;
  long long size = 0;
  std::string tail;
  if (TextFileTail(m.File, size, tail) != 0) {
    // The file cannot be read: it is tried as a write will try it.
    facts.GrownOnly = true;
    facts.FileReachesPlace = true;
    return facts;
  }
  long long planned_at = 0;
  std::string planned_prefix;
  PlannedPlace(m, planned_at, planned_prefix);
  const long long from = facts.Placed ? place.At : planned_at;
  facts.Written = place.Written;
  facts.FileReachesPlace = size >= from;
  if (facts.Placed) {
    std::string there;
    std::string ours = place.Prefix + m.Body;
    facts.OursAtPlace =
        FileReadAt(m.File, place.At, ours.size(), there) == 0 && there == ours;
    if (ZerosAt(m.File, place.At, ours.size(), size)) {
      facts.HoleAtPlace = true;
      hole_at = place.At;
      hole_prefix = place.Prefix;
    }
  } else if (ZerosAt(m.File, planned_at, planned_prefix.size() + m.Body.size(),
                     size)) {
    facts.HoleAtPlace = true;
    hole_at = planned_at;
    hole_prefix = planned_prefix;
  }
  if (!facts.OursAtPlace && !m.Body.empty()) {
    // From its place on; in a file cut shorter since, from its start.
    facts.Found = FileHolds(m.File, size < from ? 0 : std::max(0LL, from - 2),
                            size, m.Body);
  }
  // Grown only: the file still holds what it held when the message was
  // planned (its size then and its last bytes), maybe with more behind
  // it. Nothing was taken from it since, so bytes of the message that are
  // not in it were never written, or lost with the power.
  if (auto known = grown.find(m.File); known != grown.end()) {
    facts.GrownOnly = known->second;
  } else if (m.SizeBefore == kTextStateUnknown) {
    facts.GrownOnly = true;
  } else if (m.Carried) {
    // A message that waits was taken back whole when it failed; with no
    // mark of a later try it was never written since.
    facts.GrownOnly = !facts.Placed || size >= m.SizeBefore;
  } else if (size >= m.SizeBefore && m.TailBefore.empty()) {
    facts.GrownOnly = true;
  } else if (size >= m.SizeBefore) {
    std::string then;
    const long long tail_at =
        m.SizeBefore - static_cast<long long>(m.TailBefore.size());
    facts.GrownOnly =
        FileReadAt(m.File, tail_at, m.TailBefore.size(), then) == 0 &&
        then == m.TailBefore;
  }
  grown.emplace(m.File, facts.GrownOnly);
  return facts;
}
