// The warning list VIGILORN.DAT as the nightly program keeps it: lookup by
// RealName, creation, appending and saving single entries in place. The list
// is read once, on first need, and kept for the run together with an index
// of the first entry of every RealName; every write goes to the file at once
// and to the kept copy. Failures of a write end the run with the run-time
// error report (the entries saved before stay).
#pragma once

#include <optional>
#include <string_view>

// Fills Night.entry from Night.player (DaysLeft 8, both flags 0) and raises
// the new-entry mark.
void InitWarnEntry();

// Creates VIGILORN.DAT holding the current player's new entry when the file
// does not exist.
void EnsureWarnFile();

// The lowest index whose RealName equals real_name exactly; the entry is then
// in Night.entry.
std::optional<long> FindWarnEntry(std::string_view real_name);

// A new entry for the current player behind the last whole entry (over a
// trailing fragment); returns its index.
long AppendWarnEntry();

// True when the entry in hand earns the grace period: the player tried the
// dragon, the grace period is on ("Y") and it was not given yet.
bool GracePeriodDue();

// Writes Night.entry at index.
void SaveWarning(long index);

// Closes the file when the run has written to it, and forgets the kept copy.
void CloseWarnList();
