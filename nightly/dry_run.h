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

// Turns the dry run on: no file is changed from now on, output is plain.
void StartDryRun();
bool DryRun();

// What a stopped run left to finish: shown, and laid over the files as the
// run reads them (in a dry run the finishing is not written).
void ShowStoppedRunPlan(const std::vector<StepPlan>& plans);
// The finished state of the list and the player file as the run reads them:
// the entries the stopped run's steps leave, by index, and its records laid
// over a block of player records that starts at record first.
void LayStoppedRunOverList(std::map<long, WarnEntry>& entries);
void LayStoppedRunOverPlayers(std::span<uint8_t> records, long first);

// The changes a real run would make.
void TallyPlayerRecord(int index);
void TallyEntry(long index, bool added);
// One message, story or entry added to a text file.
void TallyText(const std::string& dos_name, const char* one, const char* many);

// The summary: each file's host path and how it would change.
void ShowDryRunSummary();
