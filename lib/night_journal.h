// The nightly run's journal, VIGILORN.JNL in the Vigilorn directory: the
// night as a redo log. The run first decides the whole night without
// changing a file and writes every step of it to the journal, with all it
// will write: the warning entry before and after, the player record before
// and after (the fields a penalty assigns are where the two differ), and
// every message with the state of its file before it. The journal is synced
// once (and its directory); only then are the files changed, step by step,
// each step and message with its marks (not synced). Then each file system
// written is synced and the journal removed. Messages that could not be
// written wait, in the same form, in VIGILORN.PND until a night writes
// them. This file is the journals' codec and reader; what they mean to a
// run is nightly/redo.h's.
//
// Every record of a journal, little-endian:
// Offset Size Field
//      0    4 "VJN3"
//      4    1 Kind: 'H' header, 'S' step, 'M' message, 'C' commit,
//             'A' step begun, 'D' step done, 'E' message placed,
//             'F' message failed
//      5    4 Length: the record's bytes, these and the checksum included
//      9    n the kind's fields (below)
//    9+n    4 FNV-1a of the journal's Salt (8 bytes) and every byte before
// The header comes first and holds the Salt, so a record of another journal
// (or of a backup of this one) fails its check here.
//
// Fields (s8: a length byte and that many bytes; s16: two length bytes):
// 'H' header, first  | 8 Salt; s8 Date, s8 Time (when the run started, as
//                    | the log shows them); s8 BootId (CurrentBootId at the
//                    | run); s16 LordPath (line 1 of CONFIG.DAT); s16
//                    | PlayerPath (PLAYER.DAT as the host names it); 4
//                    | PlayerRecords (whole records of PLAYER.DAT then); 1
//                    | Flags (1: messages alone, carried until written)
// 'S' step           | 4 Seq; 4 PlayerIndex; s8 RealName; 4 EntryIndex;
//                    | 1 NewEntry; 518 EntryBefore; 518 EntryAfter;
//                    | 1 PlayerChanged; then only when PlayerChanged:
//                    | 236 PlayerBefore, 236 PlayerAfter
// 'M' message        | 4 Seq; 4 StepSeq (-1: of no step); s16 File (the
//                    | name as the run opens it); s8 What (how a report
//                    | names it); 8 SizeBefore (-1: the file could not be
//                    | read when the night was planned); s8 TailBefore
//                    | (the file's last bytes, at most 129); 4 n, n Body;
//                    | 8 OriginSalt, 4 OriginSeq (the journal and message
//                    | it was first planned as); 1 Carried (1: it waits
//                    | from an earlier night: SizeBefore is the file's size
//                    | when it was carried, TailBefore none)
// 'C' commit         | 4 Steps; 4 Messages
// 'A' mark           | 4 Seq of the step; 4 Run (the run of adjacent fields
//                    | whose write begins, counted from 0 in record order)
// 'D' mark           | 4 Seq of the step
// 'E' mark           | 4 Seq of the message; 8 At (where its bytes begin);
//                    | s8 Prefix (the line end the append put first);
//                    | before its bytes go out
// 'F' mark           | 4 Seq of the message, whose write failed and was
//                    | taken back (it waits for a later night)
// A mark behind a message's 'E' mark tells that its write was made (or
// failed, with its 'F').
// Steps and messages are numbered from 0 in the order they stand, each kind
// on its own; the commit closes them and tells their counts; only marks
// follow it.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "lib/player_record.h"
#include "lib/warn_entry.h"
#include "platform/files.h"

constexpr const char* kJournalFileName = "VIGILORN.JNL";
// Messages that a night could not write, until a night writes them.
constexpr const char* kPendingFileName = "VIGILORN.PND";

enum class NightRecordKind : char {
  kHeader = 'H',
  kStep = 'S',
  kMessage = 'M',
  kCommit = 'C',
  kBegun = 'A',
  kStepDone = 'D',
  kMessagePlaced = 'E',
  kMessageFailed = 'F',
};

struct NightHeader {
  uint64_t Salt = 0;
  std::string Date, Time;  // when the run started
  std::string BootId;      // CurrentBootId() at the run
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
  uint64_t OriginSalt = 0;  // the journal it was first planned in
  int32_t OriginSeq = 0;    // and its Seq there
  bool Carried = false;     // waiting from an earlier night
};

struct NightRecord {
  NightRecordKind Kind = NightRecordKind::kHeader;
  NightHeader Header;
  NightStep Step;
  NightMessage Message;
  int32_t Seq = 0;                  // a mark's
  int32_t Run = 0;                  // an 'A' mark's
  int32_t Steps = 0, Messages = 0;  // the commit's
  int64_t At = 0;                   // an 'E' mark's
  std::string Prefix;               // an 'E' mark's
};

std::string EncodeNightHeader(const NightHeader& header);
std::string EncodeNightStep(uint64_t salt, const NightStep& step);
std::string EncodeNightMessage(uint64_t salt, const NightMessage& message);
std::string EncodeNightCommit(uint64_t salt, int32_t steps, int32_t messages);
std::string EncodeNightMark(uint64_t salt, NightRecordKind kind, int32_t seq);
std::string EncodeStepBegun(uint64_t salt, int32_t seq, int32_t run);
std::string EncodeMessagePlaced(uint64_t salt, int32_t seq, int64_t at,
                                const std::string& prefix);
// The record at the start of bytes, and its length; false for bytes that
// hold no whole, sound record of the journal of salt (torn, damaged, of
// another journal, or not a record at all). A header checks against its
// own salt.
bool DecodeNightRecord(uint64_t salt, const uint8_t* bytes, size_t size,
                       NightRecord& record, size_t& length);
// The length of the record at the start of bytes as its header says, or 0
// when the bytes do not start a record (too few of them to tell included).
size_t NightRecordLength(const uint8_t* bytes, size_t size);
// Whether bytes start with this format's magic (as many of them as there
// are, up to four).
bool StartsLikeNightJournal(const std::string& bytes);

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
  uint64_t Salt = 0;  // the header's, once read
};
// Opens a journal to read; 0 or the DOS error.
int OpenNightJournal(NightJournalReader& reader, const char* name);
enum class NightRead {
  kRecord,  // a sound record
  kEnd,     // the file ends here
  kBad,     // the bytes at Pos hold no sound record
};
// The record at Pos, and where it starts; Pos moves past it. A read that
// fails stops the program (CheckIo, SaveJournal).
NightRead ReadNightRecord(NightJournalReader& reader, NightRecord& record,
                          long long& at);
// From Pos + 1 on, the first place where a sound record starts, or -1; Pos
// is left there (at the end when none).
long long FindSoundRecord(NightJournalReader& reader);
void CloseNightJournal(NightJournalReader& reader);
// Each sound record of the journal name in order, to each, until each
// returns false; bytes that hold no sound record (a mark torn behind the
// commit) are passed over. For a journal that CheckNightJournal found
// committed. An open or a read that fails stops the program.
void ForEachNightRecord(const char* name,
                        const std::function<bool(const NightRecord&)>& each);

// What a journal is, read through to its end.
enum class JournalVerdict {
  kNone,       // no such file
  kCommitted,  // whole, committed: its marks follow
  kCut,        // cut before its commit, nothing damaged: the run that wrote
               // it stopped while it planned (unless the files show its
               // after-states)
  kDamaged,    // not what any stop leaves: never applied nor taken for cut
  kUnknown,    // not a journal of this format
};
struct JournalShape {
  JournalVerdict Verdict = JournalVerdict::kNone;
  std::string Why;  // for kDamaged and kUnknown: what is wrong
  NightHeader Header;
  int32_t Steps = 0, Messages = 0;  // as the records number them
  long long End = 0;                // behind the last sound record
};
// Reads the journal name through: its header, every step and message in
// order, the commit and its counts; a record that fails its check with a
// sound record after it, a gap in the numbering, a commit that disagrees,
// or a record out of place is damage. A failing record with nothing sound
// behind it is a torn end: before the commit the journal is cut, after it a
// mark was torn. A read that fails stops the program.
JournalShape CheckNightJournal(const char* name);

// Where a step's EntryAfter lies in its record, from the record's start.
size_t NightStepEntryAfterAt(const NightStep& step);
