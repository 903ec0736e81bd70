// vigilorn --dry-run: the whole night as it would run, in plain text, with
// nothing written; the files are left to the platform's dry run, and this
// keeps the tally of what a real run would have changed in each of them,
// shown at the end.
#pragma once

#include <map>
#include <span>
#include <string>
#include <vector>

#include "lib/night_journal.h"

struct PlayerInHand;

// Turns the dry run on: no file is changed from now on, output is plain.
void StartDryRun(const PlayerInHand& hand);
bool DryRun();

// What a stopped run left to finish: shown, and laid over the files as the
// run reads them (in a dry run the finishing is not written).
void ShowStoppedRunPlan(const std::vector<StepPlan>& plans);
// The finished state of the list and the player file as the run reads them:
// the entries the stopped run's steps leave, by index, and its records laid
// over a block of player records that starts at record first.
void LayStoppedRunOverList(std::map<long, WarnEntry>& entries);
// Both tally what finishing the stopped run changes.
void LayStoppedRunOverPlayers(const std::string& player_file,
                              std::span<uint8_t> records, long first);
// An entry the stopped run's steps leave, against was, the entry the file
// holds at index (zeros beyond its end: added).
void TallyStoppedRunEntry(long index, const WarnEntry& was, bool added);

// The changes a real run would make. A step's records: the player's (when
// the step changed it) and the warning entry, each before and after, from
// hand; added: the entry is one the run makes.
void TallyStep(const PlayerInHand& hand, const std::string& player_file,
               bool player_changed, bool added);
// One message to a mail file, story to LOGNOW.TXT or entry to VIGILORN.LOG,
// known by the file's name.
void TallyText(const std::string& dos_name);

// The summary, file by file in a fixed order (PLAYER.DAT, VIGILORN.DAT, the
// mail files by player, LOGNOW.TXT, VIGILORN.LOG), each by its host path:
// the records by player, each changed field with its old and new value; the
// messages, stories and log entries added.
void ShowDryRunSummary();
