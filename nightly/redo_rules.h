// What to do with one step or one message of a journal, decided from what
// the files hold now, the journal's marks and whether the marks can be
// believed. Pure: the callers read the files and act on the answer.
//
// Marks are not synced. A mark is believed (Trusted) only in the boot that
// wrote it and only for a file on a local file system: a kill or a failed
// write keeps everything written, a power cut or a file server that lost
// power may keep a mark and lose what it marks. That a mark is missing is
// believed (MarksComplete) in the boot that wrote the journal: what it
// marks was never begun.
#pragma once

#include <cstdint>
#include <vector>

#include "lib/night_journal.h"

// A step's warning entry as the list holds it at the step's place.
enum class EntryState {
  kBefore,  // as the step found it, or there is none
  kAfter,   // as the step leaves it
  kPast,    // neither: a later night has written it since
};
EntryState EntryStateOf(const NightStep& step, const WarnEntry* now);

enum class StepCall {
  kDone,            // the files hold the step: nothing to write
  kApply,           // write Fields (maybe none) and the entry
  kCannotTell,      // the entry, but the record is left and told
  kPastNight,       // the step's night is past: skipped and told
  kOtherCharacter,  // the record is another character's: skipped and told
};

// The bytes a step writes into the record: each run of adjacent fields it
// assigns, in record order, one write each.
struct FieldRun {
  int Offset = 0;
  int Size = 0;
};
std::vector<FieldRun> FieldRuns(const NightStep& step);

struct StepFacts {
  const NightStep* Step = nullptr;
  PlayerRecord Now;  // the player's record now (found by RealName)
  EntryState Entry = EntryState::kBefore;
  int32_t BegunRun = -1;      // the last run whose begun mark is there
  bool Done = false;          // its done mark
  bool Trusted = true;        // the marks can be believed
  bool MarksComplete = true;  // a mark missing is believed
};

struct StepDecision {
  StepCall Call = StepCall::kApply;
  std::vector<int32_t> Runs;  // of FieldRuns(step), to write, in order
  bool EntryWrite = false;    // the entry is not yet as after
};

// Whether now is another character than the one the step planned for: a
// record gone backwards where LORD only goes forward (fewer dragon kills),
// or the level a new character starts with where the planned record had
// gone further and the step does not assign it.
bool IsOtherCharacter(const NightStep& step, const PlayerRecord& now);

StepDecision DecideStep(const StepFacts& facts);

enum class MessageCall {
  kDone,        // its bytes are in the file
  kAppend,      // append it where the file ends now
  kFillHole,    // write it over the zeros where it belongs
  kCannotTell,  // not sent again, and told
};

struct MessageFacts {
  bool Placed = false;            // its mark: where its bytes went
  bool Written = false;           // a later mark: the write was made
  bool FileReachesPlace = false;  // the file is not shorter than the place
  bool OursAtPlace = false;       // the file holds its bytes there
  bool HoleAtPlace = false;       // zeros of its size stand there (or, with no
                                  // mark, at its planned place)
  bool Found = false;             // its bytes are in the file from its place on
  bool GrownOnly = false;  // the file holds all it held when the message was
                           // planned, maybe more behind it
  bool Trusted = true;
  bool MarksComplete = true;
};

MessageCall DecideMessage(const MessageFacts& facts);
