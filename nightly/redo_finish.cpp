// Finishing what a stopped night left: its journal, VIGILORN.JNL, and the
// messages that wait in VIGILORN.PND.
#include <algorithm>
#include <map>
#include <set>
#include <string>

#include "lib/numbers.h"
#include "lib/record_fields.h"
#include "nightly/dry_run.h"
#include "nightly/nightly_state.h"
#include "nightly/problems.h"
#include "nightly/redo.h"
#include "nightly/redo_apply.h"
#include "nightly/run_log.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "platform/routine_names.h"

namespace {

// A leftover journal is first classed by CheckNightJournal, and the verdict picks its path:
// dropped, put aside or replayed. A replay loads the marks into an Applier, walks the records up
// to the commit through ApplyStep and ApplyMessage, and deletes or rewrites the file only after
// EndApplying has synced what was changed. VIGILORN.JNL goes before VIGILORN.PND, since messages
// it cannot deliver are carried into the latter. PlanStoppedNight serves the dry run: it weighs
// the same records and marks with the data files open read-only, and hands back steps and tallies
// instead of writing.
constexpr const char* kBadJournalFileName = "VIGILORN.BAD";

std::string RunText(const NightHeader& h) {
  return "the nightly run of " + h.Date + ", at " + h.Time;
}

std::string Counted(int n, const char* one, const char* many) {
  return IntToStr(n) + " " + (n == 1 ? one : many);
}

// Only the two "not found" errors count as absence. Any other probe error ends the program through
// CheckIo, so an unreadable name is never taken for a free one.
bool Exists(const std::string& name) {
  int probe = FileProbe(name);
  if (probe == kDosFileNotFound || probe == kDosPathNotFound) return false;
  CheckIo(probe, kJournalSave, name);
  return true;
}

// Where a journal is put aside: VIGILORN.BAD, then VIGILORN.B01 to
// VIGILORN.B99, each kept; past them VIGILORN.B99 is replaced.
std::string AsideName() {
  if (!Exists(kBadJournalFileName)) return kBadJournalFileName;
  for (int i = 1; i <= 99; ++i) {
    // The padding keeps the extension at three characters: 7 gives VIGILORN.B07, 12 gives
    // VIGILORN.B12.
    std::string name =
        std::string("VIGILORN.B") + (i < 10 ? "0" : "") + IntToStr(i);
    if (!Exists(name) || i == 99) return name;
  }
  return "VIGILORN.B99";
}

}  // namespace

// The rename frees the journal's name, so the next run does not meet the same unusable file again.
// The aside name is chosen just before, and a file already there is replaced, which happens only
// once VIGILORN.BAD and all 99 numbered names are taken. The message is shown at once and also
// queued in DeferredEntries for the log.
void PutJournalAside(RunLog& log, const char* name, const std::string& why) {
  std::string aside = AsideName();
  CheckIo(FileRenameOver(name, aside), kJournalSave, name);
  const std::string what =
      std::string(name) == kPendingFileName
          ? "the messages an earlier nightly run could not write"
          : "left by a nightly run that stopped";
  std::vector<std::string> lines = {
      AbsoluteHostPath(name) + ", " + what + ", cannot be used: " + why + ".",
      "Nothing of it was redone; it was put aside as " + aside +
          ".  Check the players it",
      "names (their records, mail and entries, with VGLEDIT) and the news."};
  ShowProblem(lines);
  log.DeferredEntries.push_back(lines);
}

namespace {

// The applier of the committed journal name, as its header tells it.
void StartApplying(Applier& a, RunLog& log, const JournalShape& shape,
                   const char* name) {
  a.Files.Header = shape.Header;
  a.Salt = shape.Header.Salt;
  a.Log = &log;
  a.RunText = RunText(shape.Header);
  // An empty boot id means the boot is unknown and counts as a different one. Without the first
  // test, two unknown ids would compare equal, and missing marks would be read as proof that
  // nothing was done.
  a.Files.SameBoot =
      !shape.Header.BootId.empty() && shape.Header.BootId == CurrentBootId();
  a.Files.JournalLocal = FileIsOnLocalDisk(name);
}

// Reads the marks of a committed journal.
RedoMarks ReadMarks(const char* name, int32_t messages) {
  RedoMarks marks;
  marks.Placed.resize(static_cast<size_t>(messages));
  int32_t last_placed = -1;
  ForEachNightRecord(name, [&](const NightRecord& record) {
    if (record.Kind == NightRecordKind::kBegun) {
      SetBegunRun(marks, record.Seq, record.Run);
    }
    if (record.Kind == NightRecordKind::kStepDone) {
      SetMark(marks.Done, record.Seq);
    }
    // Every mark tells that the write behind the last message's mark was
    // made; a message whose write failed is as if never begun.
    if (last_placed >= 0) {
      marks.Placed[static_cast<size_t>(last_placed)].Written = true;
      last_placed = -1;
    }
    if (record.Kind == NightRecordKind::kMessagePlaced &&
        record.Seq < messages) {
      marks.Placed[static_cast<size_t>(record.Seq)] = {record.At, record.Prefix,
                                                       false};
      last_placed = record.Seq;
    }
    if (record.Kind == NightRecordKind::kMessageFailed &&
        record.Seq < messages) {
      marks.Placed[static_cast<size_t>(record.Seq)] = MessagePlace();
    }
    return true;
  });
  return marks;
}

// Whether the files show what a journal cut before its commit would have
// written: an entry as its step leaves it, or a record with every field
// its step sets.
bool ShowsAfterStates(const JournalShape& shape) {
  RedoFiles f;
  f.Header = shape.Header;
  f.Write = false;
  NightJournalReader reader;
  CheckIo(OpenNightJournal(reader, kJournalFileName), kJournalSave,
          kJournalFileName);
  NightRecord record;
  long long at = 0;
  bool shows = false;
  // Without a list no entry can have been written, so the entry test is left out. OpenList would
  // otherwise insist that the absent file could be made, and end the program if not.
  bool list = Exists(kWarnFileName);
  while (!shows && ReadNightRecord(reader, record, at) == NightRead::kRecord) {
    if (record.Kind != NightRecordKind::kStep) continue;
    const NightStep& step = record.Step;
    if (list) {
      WarnEntry now;
      bool there = false;
      PlaceEntry(f, step, now, there);
      shows = there && now.Bytes == step.EntryAfter.Bytes;
    }
    // The record is looked at only when the entry proved nothing. A PLAYER.DAT that cannot be
    // opened gives no evidence here, rather than ending the program.
    if (!shows && step.PlayerChanged && OpenPlayers(f) == 0) {
      FoundPlayer player = FindStepPlayer(f, step);
      std::vector<AssignedField> fields =
          AssignedFields(step.PlayerBefore, step.PlayerAfter);
      // A step that assigns no fields must not count as shown: the loop below would compare
      // nothing and leave this true.
      bool all = player.Index >= 0 && !fields.empty();
      for (const AssignedField& field : fields) {
        all &= std::equal(player.Now.Bytes.begin() + field.Offset,
                          player.Now.Bytes.begin() + field.Offset + field.Size,
                          step.PlayerAfter.Bytes.begin() + field.Offset);
      }
      shows = all;
    }
  }
  CloseNightJournal(reader);
  CloseRedoFiles(f);
  return shows;
}

// Goes through a committed journal's steps and messages in order.
void ApplyJournal(Applier& a, const char* name,
                  const std::set<std::pair<uint64_t, int32_t>>& waiting) {
  NightJournalReader reader;
  CheckIo(OpenNightJournal(reader, name), kJournalSave, name);
  NightRecord record;
  long long at = 0;
  while (ReadNightRecord(reader, record, at) == NightRead::kRecord) {
    if (record.Kind == NightRecordKind::kStep) ApplyStep(a, record.Step);
    if (record.Kind == NightRecordKind::kMessage &&
        waiting.count({record.Message.OriginSalt, record.Message.OriginSeq}) ==
            0) {
      ApplyMessage(a, record.Message, true);
    }
    // Marks lie behind the commit, and the applier appends more to this same file during the walk.
    // Stopping here keeps the reader from running into them.
    if (record.Kind == NightRecordKind::kCommit) break;
  }
  CloseNightJournal(reader);
}

// Opens a committed journal for its marks, behind its last sound record.
void OpenForMarks(RecordFile& file, const char* name, long long end) {
  // A record size of 1 makes the seek below count in bytes. Cutting the file there drops a
  // half-written tail, so new marks follow directly on the last sound record and can be read back.
  CheckIo(RecOpen(file, name, 1, RecordMode::kReadWrite), kJournalSave, name);
  CheckIo(RecSeek(file, end), kJournalSave, name);
  CheckIo(RecTruncate(file), kJournalSave, name);
}

// A journal is replayed only when its commit is there; each other verdict returns early. If this
// run is stopped too, the journal is still in place with the marks added so far, and the next run
// takes it up again.
void FinishJournal(RunLog& log) {
  JournalShape shape = CheckNightJournal(kJournalFileName);
  switch (shape.Verdict) {
    case JournalVerdict::kNone:
      return;
    case JournalVerdict::kUnknown:
    case JournalVerdict::kDamaged:
      PutJournalAside(log, kJournalFileName, shape.Why);
      return;
    case JournalVerdict::kCut:
      // The run stopped while it planned, and changed nothing, unless the
      // files say otherwise.
      if (ShowsAfterStates(shape)) {
        PutJournalAside(log, kJournalFileName,
                        "it ends before its commit, yet the files hold what "
                        "it would write");
        return;
      }
      CheckIo(FileDelete(kJournalFileName), kJournalSave, kJournalFileName);
      return;
    case JournalVerdict::kCommitted:
      break;
  }
  Applier a;
  StartApplying(a, log, shape, kJournalFileName);
  // A journal of messages only never touches player records, so it can be finished even when
  // PLAYER.DAT is gone.
  if (!shape.Header.MessagesOnly) {
    int error = OpenPlayers(a.Files);
    if (error == kDosFileNotFound || error == kDosPathNotFound) {
      PutJournalAside(log, kJournalFileName,
                      shape.Header.PlayerPath + " is gone");
      return;
    }
    CheckIo(error, kPlayerSave, "PLAYER.DAT");
  }
  a.Marks = ReadMarks(kJournalFileName, shape.Messages);
  RecordFile marks;
  OpenForMarks(marks, kJournalFileName, shape.End);
  a.Journal = &marks;
  ApplyJournal(a, kJournalFileName, WaitingOrigins());
  EndApplying(a);
  // Carried messages must be in VIGILORN.PND before the journal is deleted below, or a stop in
  // between would lose them. A stop after this line is harmless to them: WaitingOrigins then names
  // them and the next replay passes them over.
  if (!a.Carry.empty()) WritePending(a, true);
  RecClose(marks);
  CheckIo(FileDelete(kJournalFileName), kJournalSave, kJournalFileName);
  std::string line = "The nightly run of " + shape.Header.Date + ", at " +
                     shape.Header.Time +
                     " had stopped; this run finished it: " +
                     Counted(a.StepsRedone, "step", "steps") + " redone, " +
                     IntToStr(a.StepsSkipped) + " skipped; " +
                     Counted(a.MessagesRedone, "message", "messages") +
                     " redone, " + IntToStr(a.MessagesSkipped) + " skipped.";
  ShowProblem({line});
  log.DeferredEntries.push_back({line});
}

// Tries the waiting messages again. Those that fail once more are in Carry and the file is written
// anew with them alone; when none are left the file is deleted.
void FinishPending(RunLog& log) {
  JournalShape shape = CheckNightJournal(kPendingFileName);
  if (shape.Verdict == JournalVerdict::kNone) return;
  if (shape.Verdict != JournalVerdict::kCommitted) {
    // Written whole, in one step: anything else is damage.
    PutJournalAside(
        log, kPendingFileName,
        shape.Why.empty() ? "it ends before its commit" : shape.Why);
    return;
  }
  Applier a;
  StartApplying(a, log, shape, kPendingFileName);
  a.Marks = ReadMarks(kPendingFileName, shape.Messages);
  RecordFile marks;
  OpenForMarks(marks, kPendingFileName, shape.End);
  a.Journal = &marks;
  // The waiting set is empty on purpose: these are the waiting messages themselves, and
  // WaitingOrigins would make the walk skip them all.
  ApplyJournal(a, kPendingFileName, {});
  EndApplying(a);
  // The handle for marks is closed before the file under it is rewritten or deleted.
  RecClose(marks);
  const int waiting = static_cast<int>(a.Carry.size());
  if (waiting > 0) {
    // The header still names the boot of the earlier file. StartApplying compares this id to
    // decide whether marks can be relied on, so it has to name the boot in which the file is
    // written.
    a.Files.Header.BootId = CurrentBootId();
    WritePending(a, false);
  } else {
    CheckIo(FileDelete(kPendingFileName), kJournalSave, kPendingFileName);
  }
  std::string line =
      "Messages that earlier nightly runs could not write were written "
      "again: " +
      IntToStr(a.MessagesRedone) + " written, " + IntToStr(a.MessagesSkipped) +
      " skipped, " + IntToStr(waiting) + " still wait.";
  ShowProblem({line});
  log.DeferredEntries.push_back({line});
}

}  // namespace

void FinishStoppedNight(RunLog& log) {
  log.Deferred = true;
  // The order matters. FinishJournal reads from VIGILORN.PND which messages already wait, and adds
  // the ones it could not write; FinishPending then tries them all and may delete the file.
  FinishJournal(log);
  FinishPending(log);
  log.Deferred = false;
}

namespace {

// The dry run's look at one committed journal: the steps as finishing
// would leave them, and a tally of what it would append.
void PlanJournal(const char* name, const JournalShape& shape,
                 DryRunTally& tally, std::vector<StoppedStep>& steps) {
  RedoFiles f;
  f.Header = shape.Header;
  f.Write = false;
  f.SameBoot =
      !shape.Header.BootId.empty() && shape.Header.BootId == CurrentBootId();
  f.JournalLocal = FileIsOnLocalDisk(name);
  RedoMarks marks = ReadMarks(name, shape.Messages);
  // When PLAYER.DAT cannot be opened the walk goes on, and each step not already known as done is
  // shown as skipped.
  const bool players = shape.Header.MessagesOnly || OpenPlayers(f) == 0;
  std::set<int32_t> skipped;
  // Only the journal is checked against the waiting messages; checked against itself, VIGILORN.PND
  // would have nothing left to plan.
  auto waiting = std::string(name) == kJournalFileName
                     ? WaitingOrigins()
                     : std::set<std::pair<uint64_t, int32_t>>();
  NightJournalReader reader;
  CheckIo(OpenNightJournal(reader, name), kJournalSave, name);
  NightRecord record;
  long long at = 0;
  int told = 0;
  // Kept across the whole walk, because LookAtMessage stores its first verdict on a file here and
  // reuses it for later messages to that file.
  std::map<std::string, bool> grown;
  while (ReadNightRecord(reader, record, at) == NightRead::kRecord) {
    if (record.Kind == NightRecordKind::kCommit) break;
    if (record.Kind == NightRecordKind::kStep) {
      const NightStep& step = record.Step;
      StoppedStep shown;
      shown.PlayerIndex = step.PlayerIndex;
      shown.PlayerName = step.PlayerChanged
                             ? GetText(step.PlayerAfter.Bytes, kPlayerName)
                             : GetText(step.EntryAfter.Bytes, kWarnName);
      // A step can touch both the record and the entry, so its done mark counts only if both files
      // can be vouched for.
      const bool trusted = MarksTrusted(f, f.Header.PlayerPath) &&
                           MarksTrusted(f, kWarnFileName);
      if (trusted && HasMark(marks.Done, step.Seq)) continue;
      FoundPlayer player;
      if (players) player = FindStepPlayer(f, step);
      if (player.Index < 0) {
        shown.Skipped = true;
        shown.Why = "he is no longer in " + f.Header.PlayerPath;
        // Messages of this step are dropped further down by this number, which works only for
        // messages read after their step.
        skipped.insert(step.Seq);
        ++told;
        steps.push_back(shown);
        continue;
      }
      shown.PlayerIndex = static_cast<int32_t>(player.Index);
      long index = 0;
      StepDecision d =
          DecideStepOnFiles(f, marks, step, player, trusted, index);
      if (d.Call == StepCall::kPastNight ||
          d.Call == StepCall::kOtherCharacter) {
        shown.Skipped = true;
        shown.Why = d.Call == StepCall::kPastNight
                        ? "his entry has changed since"
                        : "his record holds another character now";
        skipped.insert(step.Seq);
        ++told;
        steps.push_back(shown);
        continue;
      }
      // Such a step is still shown; it only adds one more log entry to the tally.
      if (d.Call == StepCall::kCannotTell) ++told;
      shown.EntryIndex = static_cast<int32_t>(index);
      shown.EntryWrite = d.EntryWrite;
      shown.EntryAfter = step.EntryAfter;
      shown.PlayerAfter = player.Now;
      const std::vector<FieldRun> runs = FieldRuns(step);
      // The image starts from the record as it is now, and only the runs still to be written are
      // laid over it. A run at offset 20 of size 2 replaces bytes 20 and 21, and the rest stays as
      // the file holds it.
      for (int32_t run : d.Runs) {
        const FieldRun& field = runs[static_cast<size_t>(run)];
        std::copy_n(step.PlayerAfter.Bytes.begin() + field.Offset, field.Size,
                    shown.PlayerAfter.Bytes.begin() + field.Offset);
      }
      shown.PlayerWrite = !d.Runs.empty();
      shown.PlayerPath = f.Header.PlayerPath;
      if (shown.EntryWrite || shown.PlayerWrite) steps.push_back(shown);
      continue;
    }
    if (record.Kind != NightRecordKind::kMessage) continue;
    const NightMessage& m = record.Message;
    if (m.Body.empty() || skipped.count(m.StepSeq) != 0 ||
        waiting.count({m.OriginSalt, m.OriginSeq}) != 0) {
      continue;
    }
    MessagePlace place;
    if (static_cast<size_t>(m.Seq) < marks.Placed.size()) {
      place = marks.Placed[static_cast<size_t>(m.Seq)];
    }
    long long hole_at = -1;
    std::string hole_prefix;
    MessageFacts look = LookAtMessage(m, place, MarksTrusted(f, m.File), grown,
                                      hole_at, hole_prefix);
    // LookAtMessage leaves this fact unset, so it has to be filled in before the decision.
    look.MarksComplete = MarksComplete(f);
    MessageCall call = DecideMessage(look);
    if (call == MessageCall::kCannotTell) ++told;
    // A message whose file cannot be written now is not tallied, as it would not be appended.
    if ((call == MessageCall::kAppend || call == MessageCall::kFillHole) &&
        FileCheckWritable(m.File) == kDosOk) {
      TallyText(tally, m.File);
    }
  }
  CloseNightJournal(reader);
  CloseRedoFiles(f);
  // The entry that tells of the finishing, and one for each thing told.
  for (int i = 0; i <= told; ++i) TallyText(tally, "VIGILORN.LOG");
}

}  // namespace

// Returns whether a leftover file was found that gives something to replay or tell. A cut
// VIGILORN.JNL does not count, while a cut VIGILORN.PND does, since FinishPending treats it as
// damage. New steps are appended to what the caller passes in.
bool PlanStoppedNight(DryRunTally& tally, std::vector<StoppedStep>& steps) {
  bool any = false;
  for (const char* name : {kJournalFileName, kPendingFileName}) {
    JournalShape shape = CheckNightJournal(name);
    if (shape.Verdict == JournalVerdict::kNone) continue;
    if (shape.Verdict == JournalVerdict::kCommitted) {
      any = true;
      PlanJournal(name, shape, tally, steps);
    } else if (shape.Verdict != JournalVerdict::kCut ||
               std::string(name) == kPendingFileName) {
      any = true;
      TallyText(tally, "VIGILORN.LOG");  // it would be put aside, and told
    }
  }
  return any;
}
