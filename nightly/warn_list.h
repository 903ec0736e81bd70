// The warning list VIGILORN.DAT as the nightly program keeps it: lookup by
// RealName and new entries. The list is read once, on first need, and kept
// for the run together with an index of the first entry of every RealName.
// A new entry is made in the kept copy and reaches the file with its
// player's step, when the night is applied (nightly/redo.h).
#pragma once

#include <optional>
#include <string_view>

struct NightlyState;
struct NightlySettings;
struct PlayerInHand;
struct WarnListCache;
struct WarnEntry;

// Fills the entry in hand from the player in hand (DaysLeft 8, both flags 0)
// and raises the new-entry mark.
void InitWarnEntry(PlayerInHand& hand);

// Reads the list on first need. When VIGILORN.DAT does not exist, the
// current player's new entry will be its first (the file is made when that
// entry is written).
void EnsureWarnFile(NightlyState& night);

// The lowest index whose RealName equals real_name exactly; the entry is then
// in night.Hand.Entry.
std::optional<long> FindWarnEntry(NightlyState& night,
                                  std::string_view real_name);

// A new entry for the player in hand behind the last whole entry (over a
// trailing fragment); returns its index.
long AppendWarnEntry(NightlyState& night);

// True when entry earns the grace period: the player tried the dragon, the
// grace period is on ("Y") and it was not given yet.
bool GracePeriodDue(const WarnEntry& entry, const NightlySettings& settings);

// Closes the file and forgets the kept copy.
void CloseWarnList(WarnListCache& list);
