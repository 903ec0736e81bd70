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

// A run as the record holds it: every byte as after, as before, or else.
enum class RunIs { kAfter, kBefore, kOther };

RunIs RunState(const NightStep& step, const PlayerRecord& now,
               const FieldRun& run) {
  const size_t size = static_cast<size_t>(run.Size);
  if (std::memcmp(now.Bytes.data() + run.Offset,
                  step.PlayerAfter.Bytes.data() + run.Offset, size) == 0) {
    return RunIs::kAfter;
  }
  if (std::memcmp(now.Bytes.data() + run.Offset,
                  step.PlayerBefore.Bytes.data() + run.Offset, size) == 0) {
    return RunIs::kBefore;
  }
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
      if (i == facts.BegunRun && is[static_cast<size_t>(i)] == RunIs::kAfter) {
        continue;
      }
      if (is[static_cast<size_t>(i)] != RunIs::kAfter) d.Runs.push_back(i);
    }
  } else {
    // Without marks: runs as after up to some run and as before from
    // there on are the step's writes cut short (or lost); anything else
    // is a write lost in between, or LORD's since, and cannot be told.
    int32_t i = 0;
    while (i < count && is[static_cast<size_t>(i)] == RunIs::kAfter) ++i;
    int32_t first_before = i;
    while (i < count && is[static_cast<size_t>(i)] == RunIs::kBefore) ++i;
    if (i < count) {
      d.Call = StepCall::kCannotTell;
    } else {
      for (int32_t j = first_before; j < count; ++j) d.Runs.push_back(j);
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
