// The night planned into its journal, VIGILORN.JNL, and committed.
#include <cstring>

#include "lib/dates.h"
#include "lib/numbers.h"
#include "lib/text.h"
#include "nightly/dry_run.h"
#include "nightly/nightly_state.h"
#include "nightly/problems.h"
#include "nightly/redo.h"
#include "nightly/redo_apply.h"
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
    header.Salt = plan.Salt;
    header.Date = DateString();
    header.Time = TimeString();
    header.BootId = CurrentBootId();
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

}  // namespace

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

namespace {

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
    DecodeNightRecord(plan.Salt, reinterpret_cast<const uint8_t*>(bytes.data()),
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
  m.OriginSalt = plan.Salt;
  m.OriginSeq = m.Seq;
  plan.LastMessage[m.File] =
      AppendToJournal(plan, log, EncodeNightMessage(plan.Salt, m));
}

}  // namespace

void StartPlanningNight(NightPlan& plan, const std::string& lord_path,
                        const std::string& player_path) {
  plan.Planning = true;
  plan.Salt = NewJournalSalt();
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
  long long at = AppendToJournal(plan, log, EncodeNightStep(plan.Salt, step));
  plan.EntryAt[hand.EntryIndex] =
      at + static_cast<long long>(NightStepEntryAfterAt(step));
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
  AppendToJournal(plan, log,
                  EncodeNightCommit(plan.Salt, plan.Steps, plan.Messages));
  FlushJournal(plan, log);
  // One sync of the journal (and, for the new file, of its directory).
  if (int sync = RecSync(plan.File)) JournalFailed(plan, log, sync);
  plan.EntryAt.clear();
  plan.LastMessage.clear();

  Applier a;
  a.Files.Header.Salt = plan.Salt;
  a.Files.Header.PlayerPath = plan.PlayerPath;
  a.Files.Header.Date = DateString();
  a.Files.Header.Time = TimeString();
  a.Files.Header.BootId = CurrentBootId();
  a.Files.Header.LordPath = plan.LordPath;
  a.Salt = plan.Salt;
  a.Journal = &plan.File;
  a.Log = &log;
  a.RunText = "the nightly run of " + a.Files.Header.Date + ", at " +
              a.Files.Header.Time;
  log.Deferred = true;
  CheckIo(RecSeek(plan.File, static_cast<long>(plan.Written)), kJournalSave,
          kJournalFileName);
  NightJournalReader reader;
  CheckIo(OpenNightJournal(reader, kJournalFileName), kJournalSave,
          kJournalFileName);
  NightRecord record;
  long long at = 0;
  while (ReadNightRecord(reader, record, at) == NightRead::kRecord) {
    if (record.Kind == NightRecordKind::kStep) ApplyStep(a, record.Step);
    if (record.Kind == NightRecordKind::kMessage) {
      ApplyMessage(a, record.Message, false);
    }
    if (record.Kind == NightRecordKind::kCommit) break;
  }
  CloseNightJournal(reader);
  EndApplying(a);
  if (!a.Carry.empty()) WritePending(a, true);
  RecClose(plan.File);
  CheckIo(FileDelete(kJournalFileName), kJournalSave, kJournalFileName);
  log.Deferred = false;
}
