// vigilorn --dry-run: the night planned as a real run plans it, then shown
// instead of committed. The plan's steps and messages go to this tally
// (nightly/redo.h) and nowhere on disk; the summary at the end shows what a
// real run would have changed in each file.
#pragma once

#include <map>
#include <span>
#include <string>
#include <vector>

#include "lib/night_journal.h"

struct PlayerInHand;

// A stopped night's step as finishing it would leave the files.
struct StoppedStep {
  int32_t PlayerIndex = 0;  // where the player's record is now
  std::string PlayerName;
  bool Skipped = false;    // skipped and told: nothing written
  std::string Why;         // what the plan says of it
  int32_t EntryIndex = 0;  // where its entry goes
  bool EntryWrite = false;
  WarnEntry EntryAfter;
  bool PlayerWrite = false;
  std::string PlayerPath;    // PLAYER.DAT as the host names it
  PlayerRecord PlayerAfter;  // the record as finishing leaves it
};

// The files in the order the summary shows them; mail files by player.
enum class TalliedFile { kPlayers, kList, kMail, kNews, kLog };

// One record of PLAYER.DAT or VIGILORN.DAT as the run found it and as it
// would leave it, and the player it belongs to.
struct RecordTally {
  std::vector<uint8_t> Before, After;
  bool Added = false;  // an entry the run makes
  int PlayerIndex = 0;
  std::string PlayerName;
};

struct FileTally {
  TalliedFile Kind = TalliedFile::kPlayers;
  long Number = 0;    // a mail file's player
  std::string Path;   // host path, absolute
  bool Made = false;  // the file is not there yet
  int Added = 0;      // messages, stories or log entries
  std::map<long, RecordTally> Records;
};

// What a real run would change, file by file.
struct DryRunTally {
  std::string PlayerFile;          // PLAYER.DAT as the settings name it
  std::vector<StoppedStep> Plans;  // a stopped run's steps, laid over the
                                   // files
  std::vector<FileTally> Files;
  // The players processed tonight, by index: "player 3, Name", for their
  // mail files.
  std::map<long, std::string> Players;
};

// What a stopped run left to finish: shown, and laid over the files as the
// run reads them (in a dry run the finishing is not written).
void ShowStoppedRunPlan(DryRunTally& tally,
                        const std::vector<StoppedStep>& plans);
// The finished state of the list and the player file as the run reads them:
// the entries the stopped run's steps leave, by index, and its records laid
// over a block of player records that starts at record first. Nothing
// without a stopped run's steps (a real run has finished them).
void LayStoppedRunOverList(const DryRunTally& tally,
                           std::map<long, WarnEntry>& entries);
// Both tally what finishing the stopped run changes.
void LayStoppedRunOverPlayers(DryRunTally& tally, std::span<uint8_t> records,
                              long first);
// An entry the stopped run's steps leave, against was, the entry the file
// holds at index (zeros beyond its end: added).
void TallyStoppedRunEntry(DryRunTally& tally, long index, const WarnEntry& was,
                          bool added);

// The changes a real run would make. A step's records: the player's (when
// the step changed it) and the warning entry, each before and after, from
// hand; added: the entry is one the run makes.
void TallyStep(DryRunTally& tally, const PlayerInHand& hand,
               bool player_changed, bool added);
// One message to a mail file, story to LOGNOW.TXT or entry to VIGILORN.LOG,
// known by the file's name.
void TallyText(DryRunTally& tally, const std::string& dos_name);

// The summary, file by file in a fixed order (PLAYER.DAT, VIGILORN.DAT, the
// mail files by player, LOGNOW.TXT, VIGILORN.LOG), each by its host path:
// the records by player, each changed field with its old and new value; the
// messages, stories and log entries added, a mail file's with its player.
void ShowDryRunSummary(const DryRunTally& tally);
