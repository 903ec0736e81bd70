// The step and message decisions of a journal's redo.
#include "nightly/redo_rules.h"

#include <algorithm>
#include <cstring>

#include "lib/record_fields.h"

EntryState EntryStateOf(const NightStep& step, const WarnEntry* now) {
  // No entry of his at all (the list was removed or cut since): the step
  // makes it again, as a new entry's step does.
  if (now == nullptr) return EntryState::kBefore;
  if (now->Bytes == step.EntryAfter.Bytes) return EntryState::kAfter;
  // A new entry found as the step found it: an earlier step of the same
  // night made it (two players of one RealName).
  if (now->Bytes == step.EntryBefore.Bytes) return EntryState::kBefore;
  return EntryState::kPast;
}

namespace {

bool Assigns(const std::vector<AssignedField>& fields, int offset) {
  for (const AssignedField& f : fields) {
    if (f.Offset == offset) return true;
  }
  return false;
}

}  // namespace

bool IsOtherCharacter(const NightStep& step, const PlayerRecord& now) {
  if (!step.PlayerChanged) return false;
  const PlayerRecord& was = step.PlayerBefore;
  std::vector<AssignedField> fields =
      AssignedFields(step.PlayerBefore, step.PlayerAfter);
  if (GetInt16(now.Bytes, kDragonKills) < GetInt16(was.Bytes, kDragonKills)) {
    return true;
  }
  return !Assigns(fields, kLevel.Offset) && GetInt16(was.Bytes, kLevel) > 1 &&
         GetInt16(now.Bytes, kLevel) == 1;
}

std::vector<FieldRun> FieldRuns(const NightStep& step) {
  std::vector<FieldRun> runs;
  if (!step.PlayerChanged) return runs;
  for (const AssignedField& f :
       AssignedFields(step.PlayerBefore, step.PlayerAfter)) {
    if (!runs.empty() && runs.back().Offset + runs.back().Size == f.Offset) {
      runs.back().Size += f.Size;
    } else {
      runs.push_back({f.Offset, f.Size});
    }
  }
  return runs;
}

namespace {

// A run as the record holds it: every byte as after or as before; or, where
// LORD has written a field of it since, what its other fields tell: one
// as after (the run was written), as before (it was not), or none to tell.
enum class RunIs { kAfter, kBefore, kWritten, kUnwritten, kOther };

bool Same(const PlayerRecord& a, const PlayerRecord& b, int offset, int size) {
  return std::memcmp(a.Bytes.data() + offset, b.Bytes.data() + offset,
                     static_cast<size_t>(size)) == 0;
}

RunIs RunState(const NightStep& step, const PlayerRecord& now,
               const FieldRun& run) {
  if (Same(now, step.PlayerAfter, run.Offset, run.Size)) return RunIs::kAfter;
  if (Same(now, step.PlayerBefore, run.Offset, run.Size)) {
    return RunIs::kBefore;
  }
  bool any_after = false, any_before = false;
  for (const AssignedField& f :
       AssignedFields(step.PlayerBefore, step.PlayerAfter)) {
    if (f.Offset < run.Offset || f.Offset >= run.Offset + run.Size) continue;
    any_after |= Same(now, step.PlayerAfter, f.Offset, f.Size);
    any_before |= Same(now, step.PlayerBefore, f.Offset, f.Size);
  }
  if (any_after) return RunIs::kWritten;
  if (any_before) return RunIs::kUnwritten;
  return RunIs::kOther;
}

}  // namespace

StepDecision DecideStep(const StepFacts& facts) {
  const NightStep& step = *facts.Step;
  StepDecision d;
  if (facts.Trusted && facts.Done) {
    d.Call = StepCall::kDone;
    return d;
  }
  if (facts.Entry == EntryState::kPast) {
    d.Call = StepCall::kPastNight;
    return d;
  }
  d.EntryWrite = facts.Entry != EntryState::kAfter;
  const std::vector<FieldRun> runs = FieldRuns(step);
  if (!runs.empty() && IsOtherCharacter(step, facts.Now)) {
    d.Call = StepCall::kOtherCharacter;
    d.EntryWrite = false;
    return d;
  }
  std::vector<RunIs> is;
  for (const FieldRun& run : runs) is.push_back(RunState(step, facts.Now, run));
  const int32_t count = static_cast<int32_t>(runs.size());
  if (facts.Trusted || (facts.MarksComplete && facts.BegunRun < 0)) {
    // The runs in front of the last one begun were written; what LORD
    // wrote on them since stays. The one begun was written when it holds
    // its bytes after (a write is whole or undone). Those behind it were
    // never written: set on the record as it is (LORD's fields beside them
    // stay).
    for (int32_t i = std::max<int32_t>(facts.BegunRun, 0); i < count; ++i) {
      const RunIs r = is[static_cast<size_t>(i)];
      if (i == facts.BegunRun && (r == RunIs::kAfter || r == RunIs::kWritten)) {
        continue;
      }
      if (is[static_cast<size_t>(i)] != RunIs::kAfter) d.Runs.push_back(i);
    }
  } else {
    // Without marks each run tells for itself (each is one write, whole or
    // lost): one as before, or with a field as before beside LORD's, was
    // never written or its write was lost, and is set; one with a field as
    // after was written, and what LORD wrote on it since stays. A run all
    // of LORD's values cannot tell: the record is left and told.
    for (RunIs r : is) {
      if (r == RunIs::kOther) d.Call = StepCall::kCannotTell;
    }
    for (int32_t i = 0; d.Call == StepCall::kApply && i < count; ++i) {
      RunIs r = is[static_cast<size_t>(i)];
      if (r == RunIs::kBefore || r == RunIs::kUnwritten) d.Runs.push_back(i);
    }
  }
  if (d.Call == StepCall::kApply && d.Runs.empty() && !d.EntryWrite) {
    d.Call = StepCall::kDone;
  }
  return d;
}

MessageCall DecideMessage(const MessageFacts& f) {
  if (f.OursAtPlace || f.Found) return MessageCall::kDone;
  if (f.Trusted) {
    // No mark: the message was never begun. Its mark with a later one: it
    // was written, and LORD has taken it since (the mail read, the news
    // moved on). Its mark the last: the stop came at its write, before or
    // after it; a file that still reaches its place was not written, one
    // cut shorter since cannot tell.
    if (!f.Placed) return MessageCall::kAppend;
    if (f.Written) return MessageCall::kDone;
    return f.FileReachesPlace ? MessageCall::kAppend : MessageCall::kCannotTell;
  }
  // The file's server may have lost what it was given; the journal's marks
  // are all there. Never begun: nothing of it can be in the file. Its mark
  // the last, the file still reaching its place: its write was not made,
  // or lost.
  if (f.MarksComplete && (!f.Placed || (!f.Written && f.FileReachesPlace))) {
    return MessageCall::kAppend;
  }
  if (f.HoleAtPlace) return MessageCall::kFillHole;
  if (f.GrownOnly) return MessageCall::kAppend;
  return MessageCall::kCannotTell;
}
