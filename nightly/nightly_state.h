// The nightly program's one program-wide record: the settings it read, the
// state of the run, the player and entry buffers, and the files it keeps open
// while it scans. Every procedure of the nightly program works on `Night`.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "lib/night_journal.h"
#include "lib/player_record.h"
#include "lib/warn_entry.h"
#include "nightly/name_index.h"
#include "platform/files.h"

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
  // writes it, and in a dry run the entries a stopped run left to finish and
  // everything the run would have written.
  std::map<long, WarnEntry> Kept;
  RecordFile Reader;  // the file as the run found it, for reading entries
  bool ReaderOpen = false;
  RecordFile File;  // open for writing once the list is written
  bool FileOpen = false;
  bool OnDisk = false;  // the file is there (a new list is made on write)
  // What a real run knows the file to hold, so a write need not read the
  // bytes it replaces first: the entry last read or written, the whole
  // entries the file holds, and whether a trailing fragment lies behind them.
  long KnownIndex = -1;
  WarnEntry Known;
  long FileEnd = 0;
  bool FragmentLeft = false;
};

// The night's redo log as the run writes it (nightly/redo.h). While the
// night is planned nothing is written but the journal: the steps, and every
// message with the state of its file before it.
struct NightPlan {
  bool Planning = false;  // deciding the night: messages go to the journal
  RecordFile File;        // VIGILORN.JNL
  bool Open = false;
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
  // Log entries held back while the files are being changed, written after.
  bool LogDeferred = false;
  std::vector<std::vector<std::string>> DeferredLog;
};

struct NightlyState {
  NightlySettings Settings;

  int32_t Threshold = 0;  // experience must be above this
  // The threshold as the no-players report shows it.
  std::string ThresholdText;
  int PlayerIndex = -1;    // 0-based record number of the player in hand
  long PlayerRecords = 0;  // whole records in PLAYER.DAT at the scan
  int Processed = 0;       // players processed; -1 when the run stopped
  bool NewEntry = false;   // the current player's entry was just made
  bool She = false;        // the current player's Sex is 5
  bool AndFlag = false;    // a line for a digit 3 to 8 is in the mail

  PlayerRecord Player;        // the record last read from PLAYER.DAT
  PlayerRecord PlayerBefore;  // the same record as the file holds it
  WarnEntry Entry;            // the entry just read, made or to be written
  WarnEntry EntryBefore;      // the entry as the list holds it
  long EntryIndex = -1;       // where `Entry` lives in VIGILORN.DAT

  std::string PlayerFileName;  // LordPath + "\PLAYER.DAT"
  std::string PlayerHostPath;  // the same, as the host names it
  RecordFile PlayerFile;
  bool PlayerFileOpen = false;

  NightPlan Plan;  // VIGILORN.JNL while the night is planned and applied

  TextFile Log;  // VIGILORN.LOG, open for the whole run
  bool LogOpen = false;

  TextFile Mail;  // the current player's mail file
  std::string MailName;
  bool MailOpen = false;
  bool MailFailed = false;  // a write to it failed (reported once)

  TextFile News;  // LOGNOW.TXT, open around one penalty digit
  std::string NewsName;
  bool NewsOpen = false;
  bool NewsFailed = false;
  bool BatchUnreadableTold = false;  // a MAINT.BAT there but unreadable,
                                     // told once a run
  bool NewsPlanned = false;  // a story of this digit went to the journal

  WarnListCache WarnList;
};

extern NightlyState Night;

// Puts every field back to its start value (and closes nothing: callers end
// a run with its files closed).
void ResetNightlyState();
