// A stopped nightly run's journal as the programs beside the nightly run
// see it: whether one waits for the next nightly run, and the warning list
// as finishing it will leave it.
#pragma once

#include <functional>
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
// Where a step's entry goes in a list of count entries, real_name(i) giving
// the RealName of entry i: at its index when the entry there is the
// player's, or when the step makes the entry and its place holds no one
// (what a lost write of it left), or when the list ends right in front of
// it; else the first entry with its RealName, or a new one at the end.
// Never beyond the end, so no entry is ever made of zeros. his: an entry
// of the player's stands at the place.
long PlaceStepEntry(const NightStep& step, long count,
                    const std::function<std::string(long)>& real_name,
                    bool& his);
