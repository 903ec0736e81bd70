// A stopped nightly run's journal as the programs beside the nightly run
// see it: whether one waits for the next nightly run, and the warning list
// as finishing it will leave it.
#pragma once

#include <string>

#include "lib/night_journal.h"

// Whether a committed journal is there, which only the nightly run may
// finish. A cut, damaged or unknown one blocks nothing (the nightly run
// removes or puts it aside). A journal that cannot be read ends the
// program with the run-time error report.
bool StoppedNightWaits();
// The entries of VIGILORN.DAT (list_bytes, the whole file) as finishing the
// waiting journal would leave them, without writing anything: each step not
// marked done whose entry is still as it found it.
void LayPendingJournalOverList(std::string& list_bytes);
// Where a step's entry goes in a list (list, its whole entries as bytes):
// at its index when the entry there is the player's, or when the list ends
// right in front of it; else the first entry with its RealName, or a new
// one at the end. Never beyond the end, so no entry is ever made of zeros.
long PlaceNightEntry(const std::string& list, const NightStep& step);
