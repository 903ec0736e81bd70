// Changing the files from a journal.
#include "nightly/redo_apply.h"

#include <chrono>
#include <cstring>
#include <random>

#include "lib/numbers.h"
#include "lib/record_fields.h"
#include "nightly/nightly_state.h"
#include "nightly/problems.h"
#include "nightly/run_log.h"
#include "platform/errors.h"
#include "platform/routine_names.h"

uint64_t NewJournalSalt() {
  std::random_device device;
  uint64_t salt = (static_cast<uint64_t>(device()) << 32) ^ device();
  salt ^= static_cast<uint64_t>(
      std::chrono::steady_clock::now().time_since_epoch().count());
  return salt == 0 ? 1 : salt;
}

void TellProblem(Applier& a, const std::vector<std::string>& lines) {
  ShowProblem(lines);
  a.Log->DeferredEntries.push_back(lines);
}

void FlushMarks(Applier& a) {
  if (a.MarksWaiting.empty()) return;
  // Not synced: a mark is believed only where nothing can lose it.
  CheckIo(RecWriteBytes(*a.Journal,
                        reinterpret_cast<const uint8_t*>(a.MarksWaiting.data()),
                        a.MarksWaiting.size()),
          kJournalSave, kJournalFileName);
  a.MarksWaiting.clear();
}

namespace {

std::string PlayerText(int32_t index, const std::string& real_name) {
  return "player " + IntToStr(index) + " (" + real_name + ")";
}

// A step not redone: counted, kept from the finishing, and told, why
// following the line that names it.
void SkipStep(Applier& a, const NightStep& step, std::vector<std::string> why) {
  a.Skipped.insert(step.Seq);
  ++a.StepsSkipped;
  why.insert(why.begin(), "The step for " +
                              PlayerText(step.PlayerIndex, step.RealName) +
                              " of " + a.RunText + " was not redone:");
  TellProblem(a, why);
}

}  // namespace

void ApplyStep(Applier& a, const NightStep& step) {
  FlushMarks(a);
  RedoFiles& f = a.Files;
  const bool trusted =
      MarksTrusted(f, f.Header.PlayerPath) && MarksTrusted(f, kWarnFileName);
  if (trusted && HasMark(a.Marks.Done, step.Seq)) return;
  int error = OpenPlayers(f);
  // A PLAYER.DAT that is gone holds no one; one that is there but fails to
  // open ends the run, and the next finishes the step.
  if (error != kDosFileNotFound && error != kDosPathNotFound) {
    CheckIo(error, kPlayerSave, "PLAYER.DAT");
  }
  FoundPlayer player;
  if (error == 0) player = FindStepPlayer(f, step);
  const std::string who = PlayerText(step.PlayerIndex, step.RealName);
  if (player.Index < 0) {
    SkipStep(a, step,
             {"he is no longer in " + f.Header.PlayerPath +
              ".  Check his entry with VGLEDIT."});
    return;
  }
  long entry_index = 0;
  StepDecision d =
      DecideStepOnFiles(f, a.Marks, step, player, trusted, entry_index);
  switch (d.Call) {
    case StepCall::kDone:
      a.MarksWaiting +=
          EncodeNightMark(a.Salt, NightRecordKind::kStepDone, step.Seq);
      return;
    case StepCall::kPastNight:
      SkipStep(a, step,
               {"his entry in VIGILORN.DAT has changed since (a later "
                "night, or a journal put back from a copy).",
                "Check his record, and his entry with VGLEDIT."});
      return;
    case StepCall::kOtherCharacter:
      SkipStep(a, step,
               {"his record holds another character now (a new one "
                "made in his place).",
                "Check his record, and his entry with VGLEDIT."});
      return;
    case StepCall::kCannotTell:
      ++a.StepsSkipped;
      TellProblem(
          a, {"The penalty of " + who + " of " + a.RunText + " may be missing:",
              "LORD wrote his record since and the files cannot tell "
              "whether it holds it.",
              "Check his record, and his entry with VGLEDIT."});
      break;
    case StepCall::kApply:
      ++a.StepsRedone;
      break;
  }
  // Only the bytes of the fields the step sets, each run of adjacent ones
  // in one write, into the record as it is now; before each, a mark says
  // which run begins.
  const std::vector<FieldRun> runs = FieldRuns(step);
  for (int32_t run : d.Runs) {
    const FieldRun& field = runs[static_cast<size_t>(run)];
    a.MarksWaiting += EncodeStepBegun(a.Salt, step.Seq, run);
    FlushMarks(a);
    CheckIo(RecWriteField(f.Players, player.Index, field.Offset,
                          step.PlayerAfter.Bytes.data() + field.Offset,
                          player.Now.Bytes.data() + field.Offset,
                          static_cast<size_t>(field.Size)),
            kPlayerSave, "PLAYER.DAT");
    NoteWritten(f, f.Header.PlayerPath);
  }
  if (d.EntryWrite) {
    CheckIo(RecSeek(f.List, entry_index), kWarnEntrySave, kWarnFileName);
    CheckIo(RecWrite(f.List, step.EntryAfter.Bytes.data()), kWarnEntrySave,
            kWarnFileName);
    if (entry_index == f.ListCount) ++f.ListCount;
    NoteWritten(f, kWarnFileName);
  }
  a.MarksWaiting +=
      EncodeNightMark(a.Salt, NightRecordKind::kStepDone, step.Seq);
}

namespace {

// The message could not be written; it waits, with what follows it in the
// same file, until a night writes it.
void Carry(Applier& a, const NightMessage& m, long long size_then) {
  NightMessage c = m;
  c.Carried = true;
  c.SizeBefore = size_then;
  c.TailBefore.clear();
  a.Carry.push_back(c);
  a.Failed.insert(m.File);
}

void MessageFailed(Applier& a, const NightMessage& m, int error, bool opened,
                   long long size_then) {
  a.MarksWaiting +=
      EncodeNightMark(a.Salt, NightRecordKind::kMessageFailed, m.Seq);
  int host_error = LastHostError();
  std::string reason = ErrorReason(error);
  SetLastHostError(host_error);
  const bool log = ResolvePath(m.File) == ResolvePath("VIGILORN.LOG");
  std::vector<std::string> lines = {
      std::string(opened ? "Could not write " : "Could not open ") +
          (log ? AbsoluteHostPath(m.File) : ResolvePath(m.File)) + ": " +
          reason + ".",
      m.What + " was not written; the next run writes it."};
  if (log) {
    ShowProblem(lines);  // the log cannot hold the news of its own failure
  } else {
    TellProblem(a, lines);
  }
  Carry(a, m, size_then);
}

constexpr size_t kKeptOpen = 4;

void CloseKept(Applier& a, size_t i) {
  TextClose(a.Open[i].second);
  a.Open.erase(a.Open.begin() + static_cast<long>(i));
}

// The message's file open to append, its end looked at now.
TextFile* OpenToAppend(Applier& a, const std::string& name, int& error) {
  for (size_t i = 0; i < a.Open.size(); ++i) {
    if (a.Open[i].first != name) continue;
    std::pair<std::string, TextFile> kept = std::move(a.Open[i]);
    a.Open.erase(a.Open.begin() + static_cast<long>(i));
    if (TextAppendAgain(kept.second) == 0) {
      a.Open.push_back(std::move(kept));
      error = 0;
      return &a.Open.back().second;
    }
    TextClose(kept.second);  // opened afresh below
    break;
  }
  TextFile file;
  error = TextOpen(file, name, TextMode::kAppend);
  if (error != 0) return nullptr;
  if (a.Open.size() >= kKeptOpen) CloseKept(a, 0);
  a.Open.emplace_back(name, std::move(file));
  return &a.Open.back().second;
}

bool AppendNow(Applier& a, const NightMessage& m) {
  int error = 0;
  TextFile* kept = OpenToAppend(a, m.File, error);
  if (kept == nullptr) {
    MessageFailed(a, m, error, false, kTextStateUnknown);
    return false;
  }
  TextFile& file = *kept;
  // Where the append writes and what it puts first, as the file is now;
  // the mark says so before a byte of it is written.
  const long long at = file.cut_at >= 0 ? file.cut_at : file.length;
  const long long size_then = file.length;
  a.MarksWaiting += EncodeMessagePlaced(a.Salt, m.Seq, at,
                                        file.buffer.substr(0, file.completion));
  FlushMarks(a);
  error = TextWrite(file, m.Body);
  if (error == 0) error = TextFlush(file);
  if (error != 0) {
    CloseKept(a, a.Open.size() - 1);
    MessageFailed(a, m, error, true, size_then);
    return false;
  }
  NoteWritten(a.Files, m.File);
  return true;
}

bool FillHole(Applier& a, const NightMessage& m, long long at,
              const std::string& prefix) {
  RecordFile file;
  std::string bytes = prefix + m.Body;
  std::string zeros(bytes.size(), '\0');
  int error = RecOpen(file, m.File, 1, RecordMode::kReadWrite);
  if (error == 0) {
    error = RecWriteField(
        file, at, 0, reinterpret_cast<const uint8_t*>(bytes.data()),
        reinterpret_cast<const uint8_t*>(zeros.data()), bytes.size());
  }
  if (RecIsOpen(file)) RecClose(file);
  if (error != 0) {
    MessageFailed(a, m, error, true, kTextStateUnknown);
    return false;
  }
  NoteWritten(a.Files, m.File);
  return true;
}

}  // namespace

void ApplyMessage(Applier& a, const NightMessage& m, bool finishing) {
  if (m.StepSeq >= 0 && a.Skipped.count(m.StepSeq) != 0) return;
  if (m.Body.empty()) {
    // An append of nothing changes nothing but makes a missing file.
    TextFile file;
    if (!finishing && TextOpen(file, m.File, TextMode::kAppend) == 0) {
      TextClose(file);
    }
    return;
  }
  if (a.Failed.count(m.File) != 0) {
    Carry(a, m, kTextStateUnknown);  // behind one that could not be written
    return;
  }
  if (!finishing) {
    AppendNow(a, m);
    return;
  }
  MessagePlace place;
  if (static_cast<size_t>(m.Seq) < a.Marks.Placed.size()) {
    place = a.Marks.Placed[static_cast<size_t>(m.Seq)];
  }
  long long hole_at = -1;
  std::string hole_prefix;
  const bool trusted = MarksTrusted(a.Files, m.File);
  MessageFacts facts =
      LookAtMessage(m, place, trusted, a.Grown, hole_at, hole_prefix);
  facts.MarksComplete = MarksComplete(a.Files);
  switch (DecideMessage(facts)) {
    case MessageCall::kDone:
      return;
    case MessageCall::kAppend:
      if (AppendNow(a, m)) ++a.MessagesRedone;
      return;
    case MessageCall::kFillHole:
      if (FillHole(a, m, hole_at, hole_prefix)) ++a.MessagesRedone;
      return;
    case MessageCall::kCannotTell:
      ++a.MessagesSkipped;
      TellProblem(a, {m.What + " may be missing: " + ResolvePath(m.File) +
                          " changed since " + a.RunText + ",",
                      "and the files cannot tell whether it holds it, so it "
                      "was not written again."});
      return;
  }
}

namespace {

// The messages of the pending file, read one at a time.
template <typename Each>
void ForEachWaiting(Each each) {
  JournalShape shape = CheckNightJournal(kPendingFileName);
  if (shape.Verdict != JournalVerdict::kCommitted) return;
  ForEachNightRecord(kPendingFileName, [&](const NightRecord& record) {
    if (record.Kind == NightRecordKind::kMessage) each(record.Message);
    return record.Kind != NightRecordKind::kCommit;
  });
}

}  // namespace

std::set<std::pair<uint64_t, int32_t>> WaitingOrigins() {
  std::set<std::pair<uint64_t, int32_t>> origins;
  ForEachWaiting([&](const NightMessage& m) {
    origins.insert({m.OriginSalt, m.OriginSeq});
  });
  return origins;
}

// Writes the messages that wait: keep_waiting, those of the pending file
// that are not being redone now, then a.Carry.
void WritePending(Applier& a, bool keep_waiting) {
  NightHeader header = a.Files.Header;
  header.Salt = NewJournalSalt();
  header.MessagesOnly = true;
  std::string out = EncodeNightHeader(header);
  int32_t seq = 0;
  auto add = [&](NightMessage m) {
    m.Seq = seq++;
    m.StepSeq = -1;
    out += EncodeNightMessage(header.Salt, m);
  };
  if (keep_waiting) ForEachWaiting(add);
  for (const NightMessage& m : a.Carry) add(m);
  out += EncodeNightCommit(header.Salt, 0, seq);
  CheckIo(FileReplace(kPendingFileName, out), kJournalSave, kPendingFileName);
}

void EndApplying(Applier& a) {
  while (!a.Open.empty()) CloseKept(a, a.Open.size() - 1);
  FlushMarks(a);
  CloseRedoFiles(a.Files);
  if (!a.Files.Written.empty()) {
    CheckIo(SyncFilesWritten(a.Files.Written), kJournalSave, kJournalFileName);
  }
}
