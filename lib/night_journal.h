// The nightly run's journal, VIGILORN.JNL in the Vigilorn directory: the
// night as a redo log. The run first decides the whole night without
// changing a file and writes every step of it to the journal, with all it
// will write: the warning entry before and after, the player record before
// and after (the fields a penalty assigns are where the two differ), and
// every message with the state of its file before it. The journal is synced
// once (and its directory); only then are the files changed, step by step,
// each step and message followed by a mark (not synced). Then each file
// system written is synced and the journal removed. A journal found at the
// next nightly start is redone (nightly/redo.h); the other programs leave a
// journal alone and wait for the nightly run.
//
// Every record of the journal, little-endian:
// Offset Size Field
//      0    4 "VJN2"
//      4    1 Kind: 'H' header, 'S' step, 'M' message, 'C' commit,
//             'A' step begun, 'D' step done, 'E' message done
//      5    4 Length: the record's bytes, these and the checksum included
//      9    n the kind's fields (below)
//    9+n    4 FNV-1a of every byte before it
// A record whose checksum fails, and everything behind it, was torn by a
// stop and is dropped.
//
// Fields (s8: a length byte and that many bytes; s16: two length bytes):
// 'H' header, first  | s8 Date, s8 Time (when the run started, as the log
//                    | shows them); s8 BootId (HostBootId at the run);
//                    | s16 LordPath (line 1 of CONFIG.DAT); s16 PlayerPath
//                    | (PLAYER.DAT as the host names it); 4 PlayerRecords
//                    | (whole records of PLAYER.DAT then); 1 Flags (1: the
//                    | journal holds messages only, left over from a run
//                    | that could not write them)
// 'S' step           | 4 Seq; 4 PlayerIndex; s8 RealName; 4 EntryIndex;
//                    | 1 NewEntry; 518 EntryBefore; 518 EntryAfter;
//                    | 1 PlayerChanged; then only when PlayerChanged:
//                    | 236 PlayerBefore, 236 PlayerAfter
// 'M' message        | 4 Seq; 4 StepSeq (-1: of no step); s16 File (the
//                    | name as the run opens it); s8 What (how a report
//                    | names it); 8 SizeBefore (-1: the file could not be
//                    | read when the night was planned); s8 TailBefore
//                    | (the file's last bytes, at most 129; none when
//                    | SizeBefore is -1); 4 n, n Body (the text; an append
//                    | puts it where the file's state says)
// 'C' commit, last   | 4 Steps; 4 Messages
// 'A', 'D', 'E' mark | 4 Seq of the step or message
// The header comes first and the commit closes the night: a journal
// without its commit was never acted on and is simply removed.
//
// The older journal, "VJS1", a stop before this form left behind, is still
// finished the way it was written for (FinishStoppedRun below):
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
// Where a journal that cannot be used at all is put aside.
constexpr const char* kBadJournalFileName = "VIGILORN.BAD";

// ---- The redo log ("VJN2").

enum class NightRecordKind : char {
  kHeader = 'H',
  kStep = 'S',
  kMessage = 'M',
  kCommit = 'C',
  kBegun = 'A',
  kStepDone = 'D',
  kMessageDone = 'E',
};

struct NightHeader {
  std::string Date, Time;  // when the run started
  std::string BootId;      // HostBootId() at the run
  std::string LordPath;    // as CONFIG.DAT gives it
  std::string PlayerPath;  // PLAYER.DAT as the host names it
  int32_t PlayerRecords = 0;
  bool MessagesOnly = false;
};

struct NightStep {
  int32_t Seq = 0;
  int32_t PlayerIndex = 0;
  std::string RealName;  // the player's, to find his record again
  int32_t EntryIndex = 0;
  bool NewEntry = false;  // the step makes the entry
  WarnEntry EntryBefore, EntryAfter;
  bool PlayerChanged = false;
  PlayerRecord PlayerBefore, PlayerAfter;  // only when PlayerChanged
};

// A message's SizeBefore when the night could not read the file it goes
// to: it is appended where the file ends when it can be written.
inline constexpr int64_t kTextStateUnknown = -1;

struct NightMessage {
  int32_t Seq = 0;
  int32_t StepSeq = -1;    // -1: a message of no step
  std::string File;        // as the run opens it
  std::string What;        // "the mail to player 3"
  int64_t SizeBefore = 0;  // kTextStateUnknown: not read when planned
  std::string TailBefore;  // at most kTextTailBytes
  std::string Body;
};

struct NightRecord {
  NightRecordKind Kind = NightRecordKind::kHeader;
  NightHeader Header;
  NightStep Step;
  NightMessage Message;
  int32_t Seq = 0;                  // a mark's
  int32_t Steps = 0, Messages = 0;  // the commit's
};

std::string EncodeNightHeader(const NightHeader& header);
std::string EncodeNightStep(const NightStep& step);
std::string EncodeNightMessage(const NightMessage& message);
std::string EncodeNightCommit(int32_t steps, int32_t messages);
std::string EncodeNightMark(NightRecordKind kind, int32_t seq);
// The record at the start of bytes, and its length; false for bytes that
// hold no whole, sound record (torn, damaged, or not a record at all).
bool DecodeNightRecord(const uint8_t* bytes, size_t size, NightRecord& record,
                       size_t& length);
// The length of the record at the start of bytes as its header says, or 0
// when the bytes do not start a record (too few of them to tell included).
size_t NightRecordLength(const uint8_t* bytes, size_t size);

// The part of a record a penalty assigns: a field of the player record.
struct AssignedField {
  int Offset = 0;
  int Size = 0;
};
// The fields where before and after differ, by LORD's record layout (a byte
// outside every known field is a field of its own).
std::vector<AssignedField> AssignedFields(const PlayerRecord& before,
                                          const PlayerRecord& after);

// Reads a journal one record at a time, a block at a time.
struct NightJournalReader {
  RecordFile File;
  long long Size = 0;
  long long Pos = 0;  // of the next record
  std::string Block;  // bytes from BlockAt on
  long long BlockAt = 0;
};
// Opens the journal to read; 0 or the DOS error.
int OpenNightJournal(NightJournalReader& reader);
// The next sound record, and where it starts; false at the end or at a torn
// record. A read that fails stops the program (CheckIo, SaveJournal).
bool ReadNightRecord(NightJournalReader& reader, NightRecord& record,
                     long long& at);
void CloseNightJournal(NightJournalReader& reader);

// What kind of journal is there.
enum class JournalForm {
  kNone,          // no journal
  kNight,         // a redo log ("VJN2"), committed
  kUncommitted,   // a redo log whose run stopped while it planned: nothing
                  // was changed, and the next nightly run removes it
  kMessagesOnly,  // a redo log of messages alone, left to be written
  kOld,           // the older journal ("VJS1")
  kUnknown,       // not a journal this version can read
};
// A journal that cannot be read ends the program with the run-time error
// report.
JournalForm PendingJournal();
// The entries of VIGILORN.DAT (list_bytes, the whole file) as finishing the
// pending journal would leave them, without writing anything.
void LayPendingJournalOverList(std::string& list_bytes);
// Where a step's entry goes in a list (list, its whole entries as bytes):
// at its index when the entry there is the player's, or when the list ends
// right in front of it; else the first entry with its RealName, or a new
// one at the end. Never beyond the end, so no entry is ever made of zeros.
long PlaceNightEntry(const std::string& list, const NightStep& step);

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
// Finishes the steps of an older journal, syncs VIGILORN.DAT and PLAYER.DAT
// and removes it; nothing when there is none. The nightly run calls it,
// once it holds the lock and before anything else. A failure ends the
// program with the run-time error report.
void FinishStoppedRun();
