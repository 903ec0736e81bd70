// The nightly program's records: the settings it read, the player in hand,
// the files it keeps open, the warning list as it knows it and the night's
// plan. RunNightly owns them for the run and passes each procedure those it
// works on.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "lib/night_journal.h"
#include "lib/player_record.h"
#include "lib/warn_entry.h"
#include "nightly/dry_run.h"
#include "nightly/name_index.h"
#include "platform/files.h"
#include "platform/lock.h"

// Settings from CONFIG.DAT, the lines up to PenalizeLowLevels
// (lib/config_lines.h); BbsName, SysopName and the reserved line are read
// past.
struct NightlySettings {
  std::string LordPath;           // LORD's directory
  bool PenaltyIsNumber = false;   // the penalty digits line starts with a
                                  // decimal number
  int32_t PenaltyDigits = 0;      // each digit selects a penalty
  std::string GracePeriod;        // grace is on for exactly "Y"
  std::string WarnThreshold;      // digits are taken, the rest dropped
  std::string PenalizeLowLevels;  // "Y" after upper-casing
};

// The warning list as the run knows it. The file is read once, a block at a
// time, for its index: the first entry of every RealName (a hash and an
// index a name, nightly/name_index.h). An entry is read back from the file
// when a lookup needs it. Nothing else writes VIGILORN.DAT while the nightly
// program holds the lock.
struct WarnListCache {
  bool Loaded = false;    // the index reflects the file
  bool Exists = false;    // VIGILORN.DAT is there (or made by the run)
  long Count = 0;         // whole entries, those the run made included
  long CountAtStart = 0;  // entries before the run made any
  long FileCount = 0;     // whole entries in the file when it was read
  NameIndex FirstIndex;   // RealName -> lowest index
  // Entries that the file does not hold (yet): a new entry until its step
  // is planned, and in a dry run the entries a stopped run left to finish
  // and everything the run would have written.
  std::map<long, WarnEntry> Kept;
  RecordFile Reader;  // the file as the run found it, for reading entries
};

// The night's redo log as the run writes it (nightly/redo.h). While the
// night is planned nothing is written but the journal: the steps, and every
// message with the state of its file before it. A night that is only shown
// (vigilorn --dry-run) has no journal: its steps and messages go to the
// tally, and nothing of it reaches the disk.
struct NightPlan {
  bool Shown = false;     // only shown: planned into Tally, never committed
  DryRunTally Tally;      // what the shown night would change
  bool Planning = false;  // deciding the night: messages go to the journal
  uint64_t Salt = 0;      // the journal's, folded into each record's check
  // What the journal's header tells of the night, given when planning
  // starts.
  std::string LordPath;      // the settings' LordPath
  std::string PlayerPath;    // PLAYER.DAT as the host names it
  long PlayerRecords = 0;    // whole records in PLAYER.DAT at the scan
  RecordFile File;           // VIGILORN.JNL, open once the first record is in
  std::string Buffer;        // bytes not yet written, from Written on
  long long Written = 0;     // bytes in the file
  int32_t Steps = 0;         // step records so far
  int32_t Messages = 0;      // message records so far
  int32_t CurrentStep = -1;  // the step the messages in hand belong to
  bool StepPending = false;  // the player in hand may still get a step:
                             // his messages wait for it
  std::vector<NightMessage> Waiting;
  // Where the last message to each file lies in the journal: the state it
  // leaves the file in is the next message's state before.
  std::unordered_map<std::string, long long> LastMessage;
  // Entry index -> where the journal holds the entry as the night leaves it.
  std::unordered_map<long, long long> EntryAt;
};

// VIGILORN.LOG, open for the whole run but while the night is planned (its
// entries then go to the journal with the night's other messages).
struct RunLog {
  // A shown night's log: opening only checks that the file could be
  // written, and its entries are counted, not written.
  bool InMemory = false;
  TextFile File;
  bool OpenFailed = false;  // an opening failed: told once a run
  int Entries = 0;          // entries written, or counted
  // Entries held back while the files are being changed, written after.
  bool Deferred = false;
  std::vector<std::vector<std::string>> DeferredEntries;
};

// The player in hand: his record as read and as the run changes it, and
// his warning entry.
struct PlayerInHand {
  int PlayerIndex = -1;       // 0-based record number in PLAYER.DAT
  PlayerRecord Player;        // the record last read from PLAYER.DAT
  PlayerRecord PlayerBefore;  // the same record as the file holds it
  WarnEntry Entry;            // the entry just read, made or to be written
  WarnEntry EntryBefore;      // the entry as the list holds it
  long EntryIndex = -1;       // where `Entry` lives in VIGILORN.DAT
  bool NewEntry = false;      // the entry was just made
  bool She = false;           // his Sex is 5
  bool AndFlag = false;       // a line for a digit 3 to 8 is in his mail
};

// PLAYER.DAT, open for the scan.
struct PlayerFile {
  std::string Name;      // LordPath + "\PLAYER.DAT"
  std::string HostPath;  // the same, as the host names it
  long Records = 0;      // whole records in it at the scan
  RecordFile File;
};

// The files a message of the player in hand goes into: his mail file and
// LOGNOW.TXT, each open around its message (in memory while the night is
// planned).
struct MessageFiles {
  TextFile Mail;  // the player's mail file
  std::string MailName;
  bool MailFailed = false;  // a write to it failed (reported once)
  TextFile News;            // LOGNOW.TXT, open around one penalty digit
  std::string NewsName;
  bool NewsFailed = false;
  bool NewsPlanned = false;          // a story of this digit is planned
  bool BatchUnreadableTold = false;  // a MAINT.BAT there but unreadable,
                                     // told once a run
};

// Whether a message file is open: on a file, or in memory.
inline bool MessageFileOpen(const TextFile& file) {
  return TextIsOpen(file) || file.memory;
}

// Everything a night keeps, owned by RunNightly and passed down: each
// procedure takes the record, or the records, it works on.
struct NightlyState {
  NightlySettings Settings;
  int32_t Threshold = 0;      // experience must be above this
  std::string ThresholdText;  // the threshold as the no-players report
                              // shows it
  int Processed = 0;          // players processed
  bool Stopped = false;       // the run could not look at the players
  PlayerInHand Hand;
  PlayerFile Players;
  MessageFiles Messages;
  RunLog Log;
  NightPlan Plan;  // VIGILORN.JNL while the night is planned and applied
  WarnListCache WarnList;
  ProgramLock Lock;  // the Vigilorn directory's, held to the night's end
};
