// The nightly run's journal, VIGILORN.JNL in the Vigilorn directory. Before
// the run changes a warning entry (and, for a penalty, the player record
// with it) it appends one step to the journal and syncs it: the entry's
// place as it was and as it will be, and the player record as it was and as
// it will be. A run that ends well syncs both files and removes the
// journal. A journal found at the next start belongs to a run that stopped:
// FinishStoppedRun finishes each step in it, so every step is applied
// exactly once.
//
// One step, little-endian:
// Offset Size Field
//      0    4 "VJS1"
//      4    4 the step's length in bytes, this header and the checksum included
//      8    4 EntryIndex: the entry's number in VIGILORN.DAT
//     12  518 EntryAfter
//    530    4 PlayerIndex (-1: the player record does not change)
//    534    2 m: length of the host path of PLAYER.DAT
//    536    m PlayerPath
//           Only when PlayerIndex >= 0:
//  536+m  518 EntryBefore
// 1054+m  236 PlayerBefore
// 1290+m  236 PlayerAfter
//          4 checksum: FNV-1a of every byte before it
// Once both records of a step are written, the run appends a done mark:
// "VJD1" and the step's EntryIndex (no checksum, 8 bytes). A step followed
// by its mark or by a later step was written whole.
// A torn last step (the run stopped while writing it) fails its checksum
// and is dropped: its changes were never made. Only a step that changes the
// player can need taking back, and such a step is always on an entry that
// was there before it (a new entry's first step is a warning).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "lib/player_record.h"
#include "lib/warn_entry.h"
#include "platform/files.h"

constexpr const char* kJournalFileName = "VIGILORN.JNL";

struct JournalStep {
  int32_t EntryIndex = 0;
  WarnEntry EntryAfter;
  int32_t PlayerIndex = -1;  // -1: only the entry changes
  std::string PlayerPath;    // host path of PLAYER.DAT
  WarnEntry EntryBefore;     // these three only when PlayerIndex >= 0
  PlayerRecord PlayerBefore;
  PlayerRecord PlayerAfter;
  bool Done = false;  // decoding: both records were written whole
};

// What finishing one step does.
enum class StepFinish {
  kForward,  // PLAYER.DAT holds this run's record: both records as after
  kBack,     // LORD has written the player since: the entry as before, so
             // the step is taken again on LORD's record
};

// The nightly run's open journal.
struct JournalWriter {
  RecordFile File;
  bool Open = false;
};

// Appends a step and syncs it, creating the journal on first use; then
// the caller writes the two records and calls MarkJournalStepDone.
void AppendJournalStep(JournalWriter& journal, const JournalStep& step);
void MarkJournalStepDone(JournalWriter& journal, int32_t entry_index);
// Empties the journal once the caller has synced both files.
void ClearJournal(JournalWriter& journal);
// Closes and removes the journal once the caller has synced both files.
void RemoveJournal(JournalWriter& journal);

struct StepPlan {
  JournalStep Step;
  StepFinish Finish = StepFinish::kForward;
  bool PlayerWrite = false;  // the player record on disk is not yet "after"
};

std::string EncodeJournalStep(const JournalStep& step);
// The whole steps at the start of bytes; a torn or damaged end is dropped.
std::vector<JournalStep> DecodeJournal(const std::string& bytes);

// Whether a journal is there (a stopped run left work to finish); an
// unreadable journal ends the program with the run-time error report.
bool StoppedRunLeftWork();
// What finishing the journal would do, without writing anything.
std::vector<StepPlan> PlanStoppedRun();
// Finishes the steps of a stopped run, syncs VIGILORN.DAT and PLAYER.DAT and
// removes the journal; nothing when there is none. Called by every program
// that writes VIGILORN.DAT, once it holds the lock and before anything else.
// A failure ends the program with the run-time error report.
void FinishStoppedRun();
