// The night as a redo log: planning it into VIGILORN.JNL, committing it,
// changing the files from it, and finishing what a stopped run left.
#include "nightly/redo.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <set>

#include "lib/dates.h"
#include "lib/numbers.h"
#include "lib/text.h"
#include "nightly/dry_run.h"
#include "nightly/nightly_state.h"
#include "nightly/problems.h"
#include "nightly/run_log.h"
#include "platform/errors.h"
#include "platform/files.h"

namespace {

constexpr size_t kFlushAt = 65536;

// ---- Writing the journal while the night is planned.

// Planning ends with nothing acted on: the journal so far goes.
void DropPlan(NightPlan& plan) {
  plan.Planning = false;
  if (RecIsOpen(plan.File)) {
    RecClose(plan.File);
    FileDelete(kJournalFileName);
  }
}

// The journal could not be made or written: nothing was sent or changed
// yet, so the night is given up whole and left to the next run.
[[noreturn]] void JournalFailed(NightPlan& plan, RunLog& log, int error) {
  int host_error = LastHostError();
  std::string reason = ErrorReason(error);
  DropPlan(plan);
  OpenRunLog(log);
  ReportProblem(log, plan,
                {"Could not write " + AbsoluteHostPath(kJournalFileName) +
                     ": " + reason + ".",
                 "Nothing was sent or changed; the next run runs the night."});
  CloseRunLog(log);
  SetLastHostError(host_error);
  RunError(error, ErrorPlace(kJournalSave, kJournalFileName));
}

}  // namespace

void GiveUpNight(NightPlan& plan, RunLog& log,
                 const std::vector<std::string>& lines) {
  DropPlan(plan);
  OpenRunLog(log);
  ReportProblem(log, plan, lines);
  CloseRunLog(log);
  StopProgram(1);
}

namespace {

void FlushJournal(NightPlan& plan, RunLog& log) {
  if (plan.Buffer.empty()) return;
  int error = RecSeek(plan.File, static_cast<long>(plan.Written));
  if (error == 0) {
    error = RecWriteBytes(plan.File,
                          reinterpret_cast<const uint8_t*>(plan.Buffer.data()),
                          plan.Buffer.size());
  }
  if (error != 0) JournalFailed(plan, log, error);
  plan.Written += static_cast<long long>(plan.Buffer.size());
  plan.Buffer.clear();
}

// Appends a record; returns where it starts.
long long AppendToJournal(NightPlan& plan, RunLog& log,
                          const std::string& record) {
  if (!RecIsOpen(plan.File)) {
    int error = RecOpen(plan.File, kJournalFileName, 1, RecordMode::kCreate);
    if (error != 0) JournalFailed(plan, log, error);
    NightHeader header;
    header.Date = DateString();
    header.Time = TimeString();
    header.BootId = HostBootId();
    header.LordPath = plan.LordPath;
    header.PlayerPath = plan.PlayerPath;
    header.PlayerRecords = static_cast<int32_t>(plan.PlayerRecords);
    plan.Buffer = EncodeNightHeader(header);
  }
  long long at = plan.Written + static_cast<long long>(plan.Buffer.size());
  plan.Buffer += record;
  if (plan.Buffer.size() >= kFlushAt) FlushJournal(plan, log);
  return at;
}

// Reads size bytes of the journal from at on, whether written or waiting.
std::string ReadBackJournal(NightPlan& plan, RunLog& log, long long at,
                            size_t size) {
  if (at >= plan.Written) {
    return plan.Buffer.substr(static_cast<size_t>(at - plan.Written), size);
  }
  FlushJournal(plan, log);
  std::string bytes(size, '\0');
  int64_t got = 0;
  int error = RecReadBlock(plan.File, static_cast<int64_t>(at),
                           static_cast<int64_t>(size),
                           reinterpret_cast<uint8_t*>(bytes.data()), got);
  if (error != 0) JournalFailed(plan, log, error);
  bytes.resize(static_cast<size_t>(got));
  return bytes;
}

// The state a file is left in by a message: its size and last bytes.
void StateAfter(const NightMessage& m, int64_t& size, std::string& tail) {
  if (m.SizeBefore == kTextStateUnknown) {
    size = kTextStateUnknown;  // nor after it
    tail.clear();
    return;
  }
  long long write_at = 0;
  std::string prefix;
  TextAppendPlan(m.SizeBefore, m.TailBefore, write_at, prefix);
  if (m.Body.empty()) {
    size = m.SizeBefore;  // an append of nothing leaves the file as it is
    tail = m.TailBefore;
    return;
  }
  long long tail_from =
      m.SizeBefore - static_cast<long long>(m.TailBefore.size());
  std::string end =
      m.TailBefore.substr(0, static_cast<size_t>(write_at - tail_from)) +
      prefix + m.Body;
  size = write_at + static_cast<long long>(prefix.size() + m.Body.size());
  tail = end.size() > kTextTailBytes ? end.substr(end.size() - kTextTailBytes)
                                     : end;
}

void WriteMessage(NightPlan& plan, RunLog& log, NightMessage& m) {
  m.Seq = plan.Messages++;
  auto last = plan.LastMessage.find(m.File);
  if (last != plan.LastMessage.end()) {
    // The file's state is what the night's own last message leaves.
    std::string head = ReadBackJournal(plan, log, last->second, 9);
    size_t length = NightRecordLength(
        reinterpret_cast<const uint8_t*>(head.data()), head.size());
    std::string bytes = ReadBackJournal(plan, log, last->second, length);
    NightRecord earlier;
    size_t used = 0;
    DecodeNightRecord(reinterpret_cast<const uint8_t*>(bytes.data()),
                      bytes.size(), earlier, used);
    StateAfter(earlier.Message, m.SizeBefore, m.TailBefore);
  } else {
    long long size = 0;
    if (TextFileTail(m.File, size, m.TailBefore) != 0) {
      // A file that cannot be read now is written as it stands then.
      size = kTextStateUnknown;
      m.TailBefore.clear();
    }
    m.SizeBefore = size;
  }
  plan.LastMessage[m.File] = AppendToJournal(plan, log, EncodeNightMessage(m));
}

}  // namespace

void StartPlanningNight(NightPlan& plan, const std::string& lord_path,
                        const std::string& player_path) {
  plan.Planning = true;
  plan.LordPath = lord_path;
  plan.PlayerPath = player_path;
}

void StartPlayerMessages(NightPlan& plan, RunLog& log) {
  for (NightMessage& m : plan.Waiting) WriteMessage(plan, log, m);
  plan.Waiting.clear();
  plan.CurrentStep = -1;
  plan.StepPending = true;
}

int CheckPlannedFile(const NightPlan& plan, const std::string& dos_name) {
  return plan.Shown ? FileCheckWritable(dos_name) : kDosOk;
}

void PlanMessage(NightPlan& plan, RunLog& log, const std::string& dos_name,
                 const std::string& what, const std::string& body) {
  if (plan.Shown) {
    // What a real run would add to the file; an append of nothing adds
    // nothing, and a file that cannot be written takes nothing.
    if (!body.empty() && FileCheckWritable(dos_name) == kDosOk) {
      TallyText(plan.Tally, dos_name);
    }
    return;
  }
  NightMessage m;
  m.File = dos_name;
  m.What = what;
  m.Body = body;
  m.StepSeq = plan.CurrentStep;
  if (plan.StepPending) {
    plan.Waiting.push_back(std::move(m));
  } else {
    WriteMessage(plan, log, m);
  }
}

void PlanStep(NightPlan& plan, RunLog& log, PlayerInHand& hand,
              WarnListCache& list) {
  if (plan.Shown) {
    // A list that a real run could not write ends it at its first step.
    CheckIo(FileCheckWritable(kWarnFileName), kWarnEntrySave, kWarnFileName);
    bool player_changed = hand.Player.Bytes != hand.PlayerBefore.Bytes;
    TallyStep(plan.Tally, hand, player_changed,
              hand.EntryIndex >= list.CountAtStart);
    // The list keeps the entry as the step leaves it, for the rest of the
    // night to find.
    list.Kept[hand.EntryIndex] = hand.Entry;
    hand.PlayerBefore = hand.Player;
    hand.EntryBefore = hand.Entry;
    return;
  }
  NightStep step;
  step.Seq = plan.Steps++;
  step.PlayerIndex = hand.PlayerIndex;
  step.RealName = GetText(hand.Player.Bytes, kPlayerRealName);
  step.EntryIndex = static_cast<int32_t>(hand.EntryIndex);
  step.NewEntry = hand.EntryIndex >= list.FileCount;
  step.EntryBefore = hand.EntryBefore;
  step.EntryAfter = hand.Entry;
  step.PlayerChanged = hand.Player.Bytes != hand.PlayerBefore.Bytes;
  if (step.PlayerChanged) {
    step.PlayerBefore = hand.PlayerBefore;
    step.PlayerAfter = hand.Player;
  }
  long long at = AppendToJournal(plan, log, EncodeNightStep(step));
  // Where EntryAfter lies in the record: behind the magic, kind, length,
  // Seq, PlayerIndex, RealName, EntryIndex, NewEntry and EntryBefore.
  plan.EntryAt[hand.EntryIndex] = at + 9 + 4 + 4 + 1 +
                                  static_cast<long long>(step.RealName.size()) +
                                  4 + 1 + kWarnEntrySize;
  list.Kept.erase(hand.EntryIndex);
  hand.PlayerBefore = hand.Player;
  hand.EntryBefore = hand.Entry;
  plan.CurrentStep = step.Seq;
  plan.StepPending = false;
  for (NightMessage& m : plan.Waiting) {
    m.StepSeq = step.Seq;
    WriteMessage(plan, log, m);
  }
  plan.Waiting.clear();
}

bool PlannedEntry(NightPlan& plan, RunLog& log, long index, WarnEntry& entry) {
  auto at = plan.EntryAt.find(index);
  if (at == plan.EntryAt.end()) return false;
  std::string bytes = ReadBackJournal(plan, log, at->second, kWarnEntrySize);
  if (bytes.size() != kWarnEntrySize) return false;
  std::memcpy(entry.Bytes.data(), bytes.data(), kWarnEntrySize);
  return true;
}

// ---- Changing the files from a journal: the night's own run, and the
// finishing of a stopped one.

namespace {

// A decision about one step's player record.
enum class RecordCall {
  kNothing,     // no field to set, or the record holds them already
  kSet,         // the fields are set on the record as it is now
  kCannotTell,  // LORD wrote it since and the files cannot tell
};

struct Redo {
  bool Finishing = false;  // a stopped run's journal (else the night's own)
  bool Dry = false;        // only decide (the dry run): nothing is written
  RunLog* Log = nullptr;   // where what the redo tells waits
  DryRunTally* Tally = nullptr;  // the dry run's: what finishing would add
  bool SameBoot = false;         // marks can be believed
  NightHeader Header;
  std::vector<bool> Begun, Done, MessageDone;
  std::set<int32_t> Skipped;      // steps that could not be applied
  std::set<std::string> Waiting;  // files whose messages wait for a later run
  std::vector<NightMessage> Pending;
  std::vector<std::string> Written;  // files to sync
  std::set<std::string> WrittenSet;
  RecordFile Players;
  bool PlayersOpen = false;
  int64_t PlayerRecords = 0;
  RecordFile List;
  bool ListOpen = false;
  int64_t ListCount = 0;
  RecordFile* Marks = nullptr;  // the journal, open for its marks
  RecordFile OwnMarks;
  std::string MarksWaiting;  // marks of done work, written together
  // Text files kept open after a message, the most recently used last: a
  // file this run has just appended to stands as the run left it, so its
  // next message needs no look at it.
  struct KeptText {
    std::string Name;
    TextFile File;
    int64_t Size = 0;
    std::string Tail;
  };
  std::vector<KeptText> Kept;
  int Redone = 0, SkippedCount = 0;
  std::vector<StepPlan> Plans;  // the dry run's
};

std::string PlayerText(int32_t index, const std::string& real_name) {
  return "player " + IntToStr(index) + " (" + real_name + ")";
}

std::string RunText(const NightHeader& h) {
  return "the nightly run of " + h.Date + ", at " + h.Time;
}

void Tell(Redo& r, const std::vector<std::string>& lines) {
  if (r.Dry) {
    TallyText(*r.Tally, "VIGILORN.LOG");  // a real run logs it
    return;
  }
  ShowProblem(lines);
  r.Log->DeferredEntries.push_back(lines);
}

void NoteWritten(Redo& r, const std::string& dos_name) {
  if (r.WrittenSet.insert(dos_name).second) r.Written.push_back(dos_name);
}

void FlushMarks(Redo& r) {
  if (r.MarksWaiting.empty()) return;
  // Not synced: a mark is believed only in the boot that wrote it.
  CheckIo(RecWriteBytes(*r.Marks,
                        reinterpret_cast<const uint8_t*>(r.MarksWaiting.data()),
                        r.MarksWaiting.size()),
          kJournalSave, kJournalFileName);
  r.MarksWaiting.clear();
}

// A step's marks of done work go out together, before the next step
// begins; the mark that a step begins goes out before its record is
// written.
void Mark(Redo& r, NightRecordKind kind, int32_t seq) {
  if (r.Dry) return;
  r.MarksWaiting += EncodeNightMark(kind, seq);
  if (kind == NightRecordKind::kBegun) FlushMarks(r);
}

constexpr size_t kKeptTexts = 4;

void CloseKept(Redo& r) {
  for (Redo::KeptText& k : r.Kept) TextClose(k.File);
  r.Kept.clear();
}

bool FieldIs(const PlayerRecord& record, const PlayerRecord& image,
             const AssignedField& f) {
  return std::memcmp(record.Bytes.data() + f.Offset,
                     image.Bytes.data() + f.Offset,
                     static_cast<size_t>(f.Size)) == 0;
}

RecordCall DecideRecord(const Redo& r, const NightStep& step,
                        const PlayerRecord& now) {
  std::vector<AssignedField> fields =
      AssignedFields(step.PlayerBefore, step.PlayerAfter);
  if (fields.empty()) return RecordCall::kNothing;
  bool any_after = false, any_before = false;
  for (const AssignedField& f : fields) {
    any_after |= FieldIs(now, step.PlayerAfter, f);
    any_before |= FieldIs(now, step.PlayerBefore, f);
  }
  if (any_after) return RecordCall::kNothing;  // written (LORD's on top)
  if (now.Bytes == step.PlayerBefore.Bytes) return RecordCall::kSet;
  // LORD has written the record since the night read it.
  if (!r.Finishing) return RecordCall::kSet;  // the night's own first go
  bool begun = static_cast<size_t>(step.Seq) < r.Begun.size() &&
               r.Begun[static_cast<size_t>(step.Seq)];
  if (r.SameBoot && (!begun || any_before)) return RecordCall::kSet;
  return RecordCall::kCannotTell;
}

int OpenPlayers(Redo& r) {
  if (r.PlayersOpen) return kDosOk;
  int error = RecOpen(r.Players, r.Header.PlayerPath, kPlayerRecordSize,
                      RecordMode::kReadWrite);
  if (error == 0) error = RecCount(r.Players, r.PlayerRecords, nullptr);
  if (error == 0) r.PlayersOpen = true;
  return error;
}

void OpenList(Redo& r) {
  if (r.ListOpen) return;
  int error =
      RecOpen(r.List, kWarnFileName, kWarnEntrySize, RecordMode::kReadWrite);
  if (error == kDosFileNotFound && r.Dry) {
    // Deciding only: a list that is not there is not made, but must be
    // one that could be.
    CheckIo(FileCheckWritable(kWarnFileName), kWarnEntrySave, kWarnFileName);
    r.ListCount = 0;
    r.ListOpen = true;  // in hand: the empty list that would be made
    return;
  }
  if (error == kDosFileNotFound) {
    error = RecOpen(r.List, kWarnFileName, kWarnEntrySize, RecordMode::kCreate);
  }
  CheckIo(error, kWarnEntrySave, kWarnFileName);
  CheckIo(RecCount(r.List, r.ListCount, nullptr), kWarnEntrySave,
          kWarnFileName);
  r.ListOpen = true;
}

std::string EntryName(const WarnEntry& entry) {
  return GetText(entry.Bytes, kWarnRealName);
}

// Where the step's entry goes (as PlaceNightEntry, on the file).
long PlaceEntry(Redo& r, const NightStep& step) {
  WarnEntry entry;
  if (step.EntryIndex < r.ListCount) {
    CheckIo(RecSeek(r.List, step.EntryIndex), kWarnEntrySave, kWarnFileName);
    CheckIo(RecRead(r.List, entry.Bytes.data()), kWarnEntrySave, kWarnFileName);
    if (EntryName(entry) == step.RealName) return step.EntryIndex;
  }
  if (step.EntryIndex == r.ListCount) return static_cast<long>(r.ListCount);
  for (long i = 0; i < r.ListCount; ++i) {
    CheckIo(RecSeek(r.List, i), kWarnEntrySave, kWarnFileName);
    CheckIo(RecRead(r.List, entry.Bytes.data()), kWarnEntrySave, kWarnFileName);
    if (EntryName(entry) == step.RealName) return i;
  }
  return static_cast<long>(r.ListCount);
}

void RedoStep(Redo& r, const NightStep& step) {
  FlushMarks(r);
  size_t seq = static_cast<size_t>(step.Seq);
  if (seq < r.Done.size() && r.Done[seq]) return;
  int error = OpenPlayers(r);
  // A PLAYER.DAT that is gone holds no one; one that is there but fails to
  // open ends the run, and the next finishes the step.
  if (error != kDosFileNotFound && error != kDosPathNotFound) {
    CheckIo(error, kPlayerSave, "PLAYER.DAT");
  }
  PlayerRecord now;
  bool found = false;
  if (error == 0 && step.PlayerIndex < r.PlayerRecords) {
    CheckIo(RecSeek(r.Players, step.PlayerIndex), kPlayerSave, "PLAYER.DAT");
    CheckIo(RecRead(r.Players, now.Bytes.data()), kPlayerSave, "PLAYER.DAT");
    found = GetText(now.Bytes, kPlayerRealName) == step.RealName;
  }
  if (!found) {
    r.Skipped.insert(step.Seq);
    ++r.SkippedCount;
    Tell(r, {"The step for " + PlayerText(step.PlayerIndex, step.RealName) +
                 " of " + RunText(r.Header) + " was not redone:",
             "he is no longer at his record in " + r.Header.PlayerPath +
                 ".  Check his entry with VGLEDIT."});
    return;
  }
  RecordCall call =
      step.PlayerChanged ? DecideRecord(r, step, now) : RecordCall::kNothing;
  StepPlan plan;
  if (call == RecordCall::kSet) {
    for (const AssignedField& f :
         AssignedFields(step.PlayerBefore, step.PlayerAfter)) {
      std::memcpy(now.Bytes.data() + f.Offset,
                  step.PlayerAfter.Bytes.data() + f.Offset,
                  static_cast<size_t>(f.Size));
    }
    Mark(r, NightRecordKind::kBegun, step.Seq);
    if (!r.Dry) {
      CheckIo(RecSeek(r.Players, step.PlayerIndex), kPlayerSave, "PLAYER.DAT");
      CheckIo(RecWrite(r.Players, now.Bytes.data()), kPlayerSave, "PLAYER.DAT");
    }
    NoteWritten(r, r.Header.PlayerPath);
  } else if (call == RecordCall::kCannotTell) {
    ++r.SkippedCount;
    Tell(r, {"The penalty of " + PlayerText(step.PlayerIndex, step.RealName) +
                 " of " + RunText(r.Header) + " may be missing:",
             "LORD wrote his record since and the files cannot tell whether "
             "it holds it.",
             "Check his record, and his entry with VGLEDIT."});
  }
  OpenList(r);
  long index = PlaceEntry(r, step);
  if (!r.Dry) {
    CheckIo(RecSeek(r.List, index), kWarnEntrySave, kWarnFileName);
    CheckIo(RecWrite(r.List, step.EntryAfter.Bytes.data()), kWarnEntrySave,
            kWarnFileName);
  }
  if (index == r.ListCount) ++r.ListCount;
  NoteWritten(r, kWarnFileName);
  Mark(r, NightRecordKind::kStepDone, step.Seq);
  if (r.Finishing && call != RecordCall::kCannotTell) ++r.Redone;
  if (r.Dry) {
    plan.Step.EntryIndex = static_cast<int32_t>(index);
    plan.Step.EntryAfter = step.EntryAfter;
    plan.Step.PlayerIndex = step.PlayerIndex;
    plan.Step.PlayerPath = r.Header.PlayerPath;
    plan.Step.PlayerAfter = now;
    plan.PlayerWrite = call == RecordCall::kSet;
    r.Plans.push_back(plan);
  }
}

// A message that could not be written was taken back whole; it waits, with
// what follows it in the file, for the next run.
void MessageFailed(Redo& r, const NightMessage& m, int error, bool opened) {
  int host_error = LastHostError();
  std::string reason = ErrorReason(error);
  SetLastHostError(host_error);
  bool log = ResolvePath(m.File) == ResolvePath("VIGILORN.LOG");
  std::vector<std::string> lines = {
      std::string(opened ? "Could not write " : "Could not open ") +
          (log ? AbsoluteHostPath(m.File) : ResolvePath(m.File)) + ": " +
          reason + ".",
      m.What + " was not written; the next run writes it."};
  if (log) {
    ShowProblem(lines);  // the log cannot hold the news of its own failure
  } else {
    Tell(r, lines);
  }
  r.Waiting.insert(m.File);
  r.Pending.push_back(m);
}

void RedoMessage(Redo& r, const NightMessage& planned) {
  NightMessage m = planned;
  size_t seq = static_cast<size_t>(m.Seq);
  if (seq < r.MessageDone.size() && r.MessageDone[seq]) return;
  if (m.StepSeq >= 0 && r.Skipped.count(m.StepSeq) != 0) return;
  if (r.Waiting.count(m.File) != 0) {
    r.Pending.push_back(m);  // behind one that could not be written
    return;
  }
  auto kept =
      std::find_if(r.Kept.begin(), r.Kept.end(),
                   [&](const Redo::KeptText& k) { return k.Name == m.File; });
  if (kept != r.Kept.end()) {
    Redo::KeptText k = std::move(*kept);
    r.Kept.erase(kept);
    if (k.Size == m.SizeBefore && k.Tail == m.TailBefore) {
      int error = TextWrite(k.File, m.Body);
      if (error == 0) error = TextFlush(k.File);
      if (error == 0) {
        StateAfter(m, k.Size, k.Tail);
        r.Kept.push_back(std::move(k));
        Mark(r, NightRecordKind::kMessageDone, m.Seq);
        return;
      }
      TextClose(k.File);
      MessageFailed(r, m, error, true);
      return;
    }
    TextClose(k.File);  // looked at afresh below
  }
  // The file opened to append tells its state as it is opened; one that
  // must be there is looked at first, so a look never makes it.
  const bool unknown = m.SizeBefore == kTextStateUnknown;
  long long size = 0;
  std::string tail;
  TextFile file;
  bool opened = false;
  int error = 0;
  if (!r.Dry && (m.SizeBefore == 0 || unknown || FileProbe(m.File) == kDosOk)) {
    error = TextOpen(file, m.File, TextMode::kAppend);
    opened = error == 0;
    size = file.length;
    tail = file.tail;
  } else {
    error = TextFileTail(m.File, size, tail);
  }
  if (error == 0 && unknown) {
    // The night could not read the file: the message goes where it ends
    // now, unless a run that stopped had already put it there.
    std::string there;
    const long long body = static_cast<long long>(m.Body.size());
    if (r.Finishing && body > 0 && size >= body &&
        FileReadAt(m.File, size - body, m.Body.size(), there) == 0 &&
        there == m.Body) {
      if (opened) TextClose(file);
      Mark(r, NightRecordKind::kMessageDone, m.Seq);
      return;
    }
    m.SizeBefore = size;
    m.TailBefore = tail;
  }
  long long write_at = 0;
  std::string prefix;
  TextAppendPlan(m.SizeBefore, m.TailBefore, write_at, prefix);
  if (error == 0 && (size != m.SizeBefore || tail != m.TailBefore)) {
    if (opened) TextClose(file);  // nothing was written to it
    std::string there;
    std::string expected = m.Body.empty() ? "" : prefix + m.Body;
    if (size == write_at + static_cast<long long>(expected.size()) &&
        FileReadAt(m.File, write_at, expected.size(), there) == 0 &&
        there == expected) {
      Mark(r, NightRecordKind::kMessageDone, m.Seq);  // written already
      return;
    }
    Tell(r, {m.What + " may be missing: " + ResolvePath(m.File) +
                 " changed since " + RunText(r.Header) + ",",
             "so it was not written again."});
    Mark(r, NightRecordKind::kMessageDone, m.Seq);
    return;
  }
  if (r.Dry) {
    if (error == 0) TallyText(*r.Tally, m.File);
    return;
  }
  if (error == 0) error = TextWrite(file, m.Body);
  if (error == 0) error = TextFlush(file);
  if (error != 0 && opened) TextClose(file);
  if (error != 0) {
    MessageFailed(r, planned, error, opened);  // it waits as planned
    return;
  }
  NoteWritten(r, m.File);
  Mark(r, NightRecordKind::kMessageDone, m.Seq);
  Redo::KeptText k;
  k.Name = m.File;
  k.File = std::move(file);
  StateAfter(m, k.Size, k.Tail);
  r.Kept.push_back(std::move(k));
  if (r.Kept.size() > kKeptTexts) {
    TextClose(r.Kept.front().File);
    r.Kept.erase(r.Kept.begin());
  }
}

// The files the night wrote reach the disk; then the journal goes, or, with
// messages that wait, is replaced by one that holds just them.
void EndRedo(Redo& r) {
  CloseKept(r);
  if (!r.Dry) FlushMarks(r);
  if (r.PlayersOpen) RecClose(r.Players);
  if (r.ListOpen) CheckIo(RecClose(r.List), kWarnEntrySave, kWarnFileName);
  if (r.Dry) return;
  if (!r.Written.empty()) {
    CheckIo(SyncFilesWritten(r.Written), kJournalSave, kJournalFileName);
  }
  RecClose(*r.Marks);
  if (r.Pending.empty()) {
    CheckIo(FileDelete(kJournalFileName), kJournalSave, kJournalFileName);
    return;
  }
  NightHeader header = r.Header;
  header.MessagesOnly = true;
  std::string journal = EncodeNightHeader(header);
  for (const NightMessage& m : r.Pending) journal += EncodeNightMessage(m);
  journal += EncodeNightCommit(0, static_cast<int32_t>(r.Pending.size()));
  CheckIo(FileReplace(kJournalFileName, journal), kJournalSave,
          kJournalFileName);
}

// Goes through the journal's steps and messages in order.
void RedoAll(Redo& r, NightJournalReader& reader) {
  NightRecord record;
  long long at = 0;
  while (ReadNightRecord(reader, record, at)) {
    if (record.Kind == NightRecordKind::kStep) RedoStep(r, record.Step);
    if (record.Kind == NightRecordKind::kMessage) {
      RedoMessage(r, record.Message);
    }
    if (record.Kind == NightRecordKind::kCommit) break;
  }
}

void SetMark(std::vector<bool>& marks, int32_t seq) {
  if (seq < 0) return;
  if (marks.size() <= static_cast<size_t>(seq)) {
    marks.resize(static_cast<size_t>(seq) + 1);
  }
  marks[static_cast<size_t>(seq)] = true;
}

// A journal that cannot be used at all is put aside, told once.
void PutJournalAside(Redo& r, const std::string& why) {
  if (r.Dry) return;
  int error = FileRenameOver(kJournalFileName, kBadJournalFileName);
  if (error != 0) error = FileDelete(kJournalFileName);
  CheckIo(error, kJournalSave, kJournalFileName);
  ShowProblem({AbsoluteHostPath(kJournalFileName) +
                   ", left by a nightly run "
                   "that stopped, cannot be used: " +
                   why + ".",
               "Nothing of it was redone; it was put aside as " +
                   std::string(kBadJournalFileName) + "."});
  r.Log->DeferredEntries.push_back(
      {std::string(kJournalFileName) + ", left by a nightly run that "
                                       "stopped, cannot be used:",
       why + ".",
       "Nothing of it was redone; it was put aside as " +
           std::string(kBadJournalFileName) + "."});
}

// Finishes (or, dry, only decides) the pending journal.
// With tally, only decides: what finishing would write goes there, and the
// plans of its steps to plans.
void FinishJournal(RunLog& log, DryRunTally* tally,
                   std::vector<StepPlan>* plans) {
  const bool dry = tally != nullptr;
  NightJournalReader reader;
  CheckIo(OpenNightJournal(reader), kJournalSave, kJournalFileName);
  Redo r;
  r.Finishing = true;
  r.Dry = dry;
  r.Log = &log;
  r.Tally = tally;
  NightRecord record;
  long long at = 0, end = 0;
  bool committed = false, headed = false;
  while (ReadNightRecord(reader, record, at)) {
    end = reader.Pos;
    switch (record.Kind) {
      case NightRecordKind::kHeader:
        if (!headed) r.Header = record.Header;
        headed = true;
        break;
      case NightRecordKind::kCommit:
        committed = true;
        break;
      case NightRecordKind::kBegun:
        SetMark(r.Begun, record.Seq);
        break;
      case NightRecordKind::kStepDone:
        SetMark(r.Done, record.Seq);
        break;
      case NightRecordKind::kMessageDone:
        SetMark(r.MessageDone, record.Seq);
        break;
      default:
        break;
    }
  }
  CloseNightJournal(reader);
  if (!committed) {
    // The run stopped while it planned: it changed nothing.
    if (!dry) {
      CheckIo(FileDelete(kJournalFileName), kJournalSave, kJournalFileName);
    }
    return;
  }
  r.SameBoot = !r.Header.BootId.empty() && r.Header.BootId == HostBootId();
  if (!r.SameBoot) {
    // A power cut may have kept a mark and lost what it marks: the files
    // alone decide.
    r.Begun.clear();
    r.Done.clear();
    r.MessageDone.clear();
  }
  if (!r.Header.MessagesOnly) {
    int error = OpenPlayers(r);
    if (error == kDosFileNotFound || error == kDosPathNotFound) {
      PutJournalAside(r, r.Header.PlayerPath + " is gone");
      return;
    }
    CheckIo(error, kPlayerSave, "PLAYER.DAT");
    if (r.PlayerRecords != r.Header.PlayerRecords) {
      PutJournalAside(r, r.Header.PlayerPath + " holds " +
                             IntToStr(static_cast<int32_t>(r.PlayerRecords)) +
                             " players now, not " +
                             IntToStr(r.Header.PlayerRecords) +
                             " (a new game?)");
      if (r.PlayersOpen) RecClose(r.Players);
      return;
    }
  }
  if (!dry) {
    // The marks go behind the last sound record; a torn end is cut off.
    CheckIo(RecOpen(r.OwnMarks, kJournalFileName, 1, RecordMode::kReadWrite),
            kJournalSave, kJournalFileName);
    CheckIo(RecSeek(r.OwnMarks, static_cast<long>(end)), kJournalSave,
            kJournalFileName);
    CheckIo(RecTruncate(r.OwnMarks), kJournalSave, kJournalFileName);
  }
  r.Marks = &r.OwnMarks;
  CheckIo(OpenNightJournal(reader), kJournalSave, kJournalFileName);
  RedoAll(r, reader);
  CloseNightJournal(reader);
  EndRedo(r);
  if (plans != nullptr) *plans = r.Plans;
  if (dry) {
    TallyText(*tally, "VIGILORN.LOG");  // the entry that tells of the finishing
    return;
  }
  log.Deferred = false;
  std::string line =
      "The nightly run of " + r.Header.Date + ", at " + r.Header.Time +
      " had stopped; this run finished it: " + IntToStr(r.Redone) + " step" +
      (r.Redone == 1 ? "" : "s") + " redone, " + IntToStr(r.SkippedCount) +
      " skipped.";
  if (r.Header.MessagesOnly) {
    line = "Messages that the nightly run of " + r.Header.Date + ", at " +
           r.Header.Time + " could not write were written again: " +
           IntToStr(static_cast<int32_t>(r.Pending.size())) + " still wait.";
  }
  ShowProblem({line});
  log.DeferredEntries.push_back({line});
}

}  // namespace

void CommitAndApplyNight(NightPlan& plan, RunLog& log) {
  if (plan.Shown) {
    plan.Planning = false;  // a night only shown ends here, uncommitted
    return;
  }
  StartPlayerMessages(plan, log);  // what waits of the last player
  plan.Planning = false;
  plan.StepPending = false;
  if (!RecIsOpen(plan.File)) return;
  // The files the night writes must take it before anything is changed:
  // a warning list that cannot be written ends the night here, with
  // nothing sent.
  RecordFile list;
  int error =
      RecOpen(list, kWarnFileName, kWarnEntrySize, RecordMode::kReadWrite);
  if (error == 0) RecClose(list);
  if (error != 0 && error != kDosFileNotFound) {
    int host_error = LastHostError();
    std::string reason = ErrorReason(error);
    DropPlan(plan);
    OpenRunLog(log);
    ReportProblem(
        log, plan,
        {"Could not open " + AbsoluteHostPath(kWarnFileName) +
             " for writing: " + reason + ".",
         "The night was given up: no warning or penalty told on the screen "
         "was sent,",
         "and no file was changed. Let vigilorn write it; the next run runs "
         "the night."});
    CloseRunLog(log);
    SetLastHostError(host_error);
    CheckIo(error, kWarnEntrySave, kWarnFileName);
  }
  AppendToJournal(plan, log, EncodeNightCommit(plan.Steps, plan.Messages));
  FlushJournal(plan, log);
  // One sync of the journal (and, for the new file, of its directory).
  if (int sync = RecSync(plan.File)) JournalFailed(plan, log, sync);
  plan.EntryAt.clear();
  plan.LastMessage.clear();

  Redo r;
  r.SameBoot = true;
  r.Header.PlayerPath = plan.PlayerPath;
  r.Header.Date = DateString();
  r.Header.Time = TimeString();
  r.Marks = &plan.File;
  r.Log = &log;
  log.Deferred = true;
  NightJournalReader reader;
  CheckIo(OpenNightJournal(reader), kJournalSave, kJournalFileName);
  CheckIo(RecSeek(plan.File, static_cast<long>(plan.Written)), kJournalSave,
          kJournalFileName);
  RedoAll(r, reader);
  CloseNightJournal(reader);
  EndRedo(r);
  log.Deferred = false;
}

void FinishStoppedNight(RunLog& log) {
  JournalForm form = PendingJournal();
  if (form == JournalForm::kNone) return;
  log.Deferred = true;
  if (form == JournalForm::kOld) {
    FinishStoppedRun();
  } else if (form == JournalForm::kUnknown) {
    Redo r;
    r.Log = &log;
    PutJournalAside(r, "it is not a journal of this version");
  } else {
    FinishJournal(log, nullptr, nullptr);
  }
  log.Deferred = false;
}

std::vector<StepPlan> PlanStoppedNight(RunLog& log, DryRunTally& tally) {
  std::vector<StepPlan> plans;
  JournalForm form = PendingJournal();
  if (form == JournalForm::kOld) return PlanStoppedRun();
  if (form == JournalForm::kNight) FinishJournal(log, &tally, &plans);
  return plans;
}
