// The nightly program's one program-wide record: the settings it read, the
// state of the run, the player and entry buffers, and the files it keeps open
// while it scans. Every procedure of the nightly program works on `Night`.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "lib/night_journal.h"
#include "lib/player_record.h"
#include "lib/warn_entry.h"
#include "nightly/name_index.h"
#include "platform/files.h"

// Settings from CONFIG.DAT, lines 1 to 8 (lines 3, 4 and 6 are read past).
struct NightlySettings {
  std::string LordPath;           // line 1: LORD's directory
  bool PenaltyIsNumber = false;   // line 2 starts with a decimal number
  int32_t PenaltyDigits = 0;      // line 2: each digit selects a penalty
  std::string GracePeriod;        // line 5: grace is on for exactly "Y"
  std::string WarnThreshold;      // line 7: digits are taken, the rest dropped
  std::string PenalizeLowLevels;  // line 8: "Y" after upper-casing
};

// The warning list as the run knows it. The file is read once, a block at a
// time, for its index: the first entry of every RealName (a hash and an
// index a name, nightly/name_index.h). An entry is read back from the file
// when a lookup needs it. Nothing else writes VIGILORN.DAT while the nightly
// program holds the lock.
struct WarnListCache {
  bool loaded = false;      // the index reflects the file
  bool exists = false;      // VIGILORN.DAT is there (or made by the run)
  long count = 0;           // whole entries, those the run made included
  long count_at_start = 0;  // entries before the run made any
  long file_count = 0;      // whole entries in the file when it was read
  NameIndex first_index;    // RealName -> lowest index
  // Entries that the file does not hold (yet): a new entry until its step
  // writes it, and in a dry run the entries a stopped run left to finish and
  // everything the run would have written.
  std::map<long, WarnEntry> kept;
  RecordFile reader;  // the file as the run found it, for reading entries
  bool reader_open = false;
  RecordFile file;  // open for writing once the list is written
  bool file_open = false;
  bool on_disk = false;  // the file is there (a new list is made on write)
  bool written = false;  // changed since the last sync
  // What a real run knows the file to hold, so a write need not read the
  // bytes it replaces first: the entry last read or written, the whole
  // entries the file holds, and whether a trailing fragment lies behind them.
  long known_index = -1;
  WarnEntry known;
  long file_end = 0;
  bool fragment_left = false;
};

struct NightlyState {
  NightlySettings settings;

  int32_t threshold = 0;  // experience must be above this
  // The threshold as the no-players report shows it.
  std::string threshold_text;
  int player_index = -1;    // 0-based record number of the player in hand
  long player_records = 0;  // whole records in PLAYER.DAT at the scan
  int processed = 0;        // players processed; -1 when the run stopped
  bool new_entry = false;   // the current player's entry was just made
  bool she = false;         // the current player's Sex is 5
  bool and_flag = false;    // a line for a digit 3 to 8 is in the mail

  PlayerRecord player;         // the record last read from PLAYER.DAT
  PlayerRecord player_before;  // the same record as the file holds it
  WarnEntry entry;             // the entry just read, made or to be written
  WarnEntry entry_before;      // the entry as the list holds it
  long entry_index = -1;       // where `entry` lives in VIGILORN.DAT

  std::string player_file_name;  // LordPath + "\PLAYER.DAT"
  std::string player_host_path;  // the same, as the host names it
  RecordFile player_file;
  bool player_file_open = false;
  bool player_file_written = false;  // changed since the last sync

  JournalWriter journal;  // VIGILORN.JNL while the run changes files
  int steps_since_checkpoint = 0;

  TextFile log;  // VIGILORN.LOG, open for the whole run
  bool log_open = false;

  TextFile mail;  // the current player's mail file
  std::string mail_name;
  bool mail_open = false;
  bool mail_failed = false;  // a write to it failed (reported once)

  TextFile news;  // LOGNOW.TXT, open around one penalty digit
  std::string news_name;
  bool news_open = false;
  bool news_failed = false;

  WarnListCache warn_list;
};

extern NightlyState Night;

// Puts every field back to its start value (and closes nothing: callers end
// a run with its files closed).
void ResetNightlyState();
