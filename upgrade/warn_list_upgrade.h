// The conversion of the earlier warning list (262-byte OldWarnEntry records)
// to today's 518-byte WarnEntry records, each given the RealName of the LORD
// player whose Name it carries.
#pragma once

#include <string>

// The temporary file the new list is written to before it replaces the old.
constexpr const char* kNewWarnFileName = "T$E$M$P.TMP";

// True when VIGILORN.DAT's size is a whole number of 262-byte entries (an
// empty file included). Anything else is not an earlier list (a list already
// converted, for one) and must not be read as one.
bool IsOldWarnList();

// True when VIGILORN.DAT is already in today's form, told by its content: its
// size is a whole number of 518-byte entries (not zero) and, read so, an
// entry carries the Name of a player in lord_path's PLAYER.DAT together with
// that player's RealName. A size alone cannot tell: 131 entries of today's
// form are 259 of the earlier one, and converting them again would lose 130.
// A player file that cannot be read confirms nothing.
bool IsCurrentWarnList(const std::string& lord_path);

// Searches LORD's player file from its first record for the first player
// named exactly name (same length, byte for byte, case distinct) and gives
// that player's RealName. A Name whose length byte is above 20 is compared
// on its first 20 characters. The first record is read even from an empty
// file, so an empty or missing player file ends the program with the
// run-time error report.
bool FindPlayerRealName(const std::string& player_file, const std::string& name,
                        std::string& real_name);

// Clears the screen, shows "Now Updating VIGILORN.DAT." with one dot per old
// entry, and gives the list in today's form: the kept entries in their old
// order, entries of players no longer in LORD dropped. Only reads: a failure
// ends the program with the run-time error report and nothing changed.
std::string BuildNewWarnList(const std::string& lord_path);

// Writes the new list to T$E$M$P.TMP and renames it over VIGILORN.DAT, the
// one step that changes the list. On a failure the temporary is removed and
// the program ends with the run-time error report, VIGILORN.DAT still the
// old list.
void ReplaceWarnList(const std::string& new_list);

// Removes a T$E$M$P.TMP that a killed run left behind.
void ClearNewWarnFile();
