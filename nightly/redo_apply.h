// The applier of a journal: changes the files step by step and message by
// message, each with its marks, as the decisions (nightly/redo_rules.h)
// say. The night's own run and the finisher of a stopped one both use it.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "nightly/redo_files.h"

struct RunLog;

struct Applier {
  RedoFiles Files;
  RedoMarks Marks;
  RecordFile* Journal = nullptr;  // open to append marks at its end
  uint64_t Salt = 0;
  std::string MarksWaiting;  // marks of done work, written together
  RunLog* Log = nullptr;     // where what it tells waits
  std::string RunText;       // "the nightly run of DATE, at TIME"
  // Messages that could not be written, to carry, and the files they are
  // in: the messages behind one in the same file wait with it.
  std::vector<NightMessage> Carry;
  std::set<std::string> Failed;
  std::set<int32_t> Skipped;          // steps skipped: their messages too
  std::map<std::string, bool> Grown;  // by file: nothing taken from it
  // Message files kept open after an append, the most recently used last;
  // each append looks at the file's end again (LORD may have written it).
  std::vector<std::pair<std::string, TextFile>> Open;
  int StepsRedone = 0, StepsSkipped = 0;
  int MessagesRedone = 0, MessagesSkipped = 0;
};

// A salt of a journal's own, so no record of another journal (or of a
// copy of an earlier one) passes for one of it.
uint64_t NewJournalSalt();

// What the applier tells: on the screen, to standard error, and in the log
// once it opens again.
void TellProblem(Applier& a, const std::vector<std::string>& lines);
void FlushMarks(Applier& a);

// One step, decided on what the files hold (with the marks a stopped run
// left, or none in the night's own run).
void ApplyStep(Applier& a, const NightStep& step);
// One message: the night's own run appends it where its file ends then
// (finishing false); a stopped night's finisher first looks where it went.
void ApplyMessage(Applier& a, const NightMessage& m, bool finishing);
// Closes the files and syncs the ones written.
void EndApplying(Applier& a);
// Writes kPendingFileName anew: the messages that wait there (with
// keep_waiting: those not redone now), then the ones a carried; synced.
void WritePending(Applier& a, bool keep_waiting);

// The messages that wait, read from kPendingFileName: their origins (so a
// stopped night finished again does not send what already waits).
std::set<std::pair<uint64_t, int32_t>> WaitingOrigins();
