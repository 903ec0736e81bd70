// What a journal's redo reads of the files: the player's record and entry
// for a step, the message file for a message, and the marks that say how
// far a stopped run came. Shared by the applier, the stopped night's
// finisher and the dry run, which act on the same facts (nightly/redo_rules.h
// decides).
#pragma once

#include <map>
#include <string>
#include <vector>

#include "lib/night_journal.h"
#include "nightly/redo_rules.h"
#include "platform/files.h"

// Where a message went, as its mark says.
struct MessagePlace {
  int64_t At = -1;  // -1: no mark
  std::string Prefix;
  bool Written = false;  // a mark follows it: the write was made
};

struct RedoMarks {
  std::vector<int32_t> BegunRun;  // by step: the last run begun, or -1
  std::vector<bool> Done;
  std::vector<MessagePlace> Placed;
};
bool HasMark(const std::vector<bool>& marks, int32_t seq);
void SetMark(std::vector<bool>& marks, int32_t seq);
int32_t BegunRunOf(const RedoMarks& marks, int32_t seq);
void SetBegunRun(RedoMarks& marks, int32_t seq, int32_t run);

// PLAYER.DAT and VIGILORN.DAT as a redo holds them open.
struct RedoFiles {
  NightHeader Header;
  bool Write = true;         // open them to write (not the dry run)
  bool SameBoot = true;      // the journal was written in this boot
  bool JournalLocal = true;  // and lies on a local disk
  RecordFile Players;
  bool PlayersOpen = false;
  int64_t PlayerRecords = 0;
  RecordFile List;
  bool ListOpen = false;
  int64_t ListCount = 0;
  std::vector<std::string> Written;       // files to sync, once each
  std::map<std::string, bool> LocalDisk;  // by file, once looked at
};
// Whether a mark that vouches for dos_name can be believed, and whether a
// mark that is missing can.
bool MarksTrusted(RedoFiles& f, const std::string& dos_name);
bool MarksComplete(const RedoFiles& f);
void NoteWritten(RedoFiles& f, const std::string& dos_name);
// 0, or the DOS error of opening PLAYER.DAT.
int OpenPlayers(RedoFiles& f);
// Opens VIGILORN.DAT (made when it is not there and the redo writes); a
// failure ends the program.
void OpenList(RedoFiles& f);
void CloseRedoFiles(RedoFiles& f);

// A step's player found again: at his record, or by a RealName that occurs
// once in PLAYER.DAT (LORD compacted the file).
struct FoundPlayer {
  long Index = -1;  // -1: not found
  PlayerRecord Now;
};
FoundPlayer FindStepPlayer(RedoFiles& f, const NightStep& step);
// Where the step's entry goes, and the entry there (none beyond the end).
long PlaceEntry(RedoFiles& f, const NightStep& step, WarnEntry& now,
                bool& there);

// The decision on a step whose player was found, as the files, the marks
// (believed where trusted) and the step's entry now tell it; entry_index is
// where the entry goes.
StepDecision DecideStepOnFiles(RedoFiles& f, const RedoMarks& marks,
                               const NightStep& step, const FoundPlayer& player,
                               bool trusted, long& entry_index);

// What the message's file holds of it. grown keeps, by file, whether the
// file holds all it held when the journal's first message to it was
// planned (the later ones were planned on the night's own appends).
MessageFacts LookAtMessage(const NightMessage& m, const MessagePlace& place,
                           bool trusted, std::map<std::string, bool>& grown,
                           long long& hole_at, std::string& hole_prefix);
// Where the message was planned to go, and the line end it would put first.
void PlannedPlace(const NightMessage& m, long long& write_at,
                  std::string& prefix);
