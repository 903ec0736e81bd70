// vgledit --list: the warning list as tab-separated text for scripts and
// bulletins. It only reads the list, a block of entries at a time, without
// the lock.
#pragma once

#include <string>

// The listing of list_bytes (VIGILORN.DAT's bytes): a header line, then
// one line per whole entry: Index, Name, RealName, DaysLeft, TriedDragon,
// GraceGiven, LastDayStamp (numbers as stored), Shown ("yes" where the
// editor shows the entry). Texts in UTF-8; the names' colour codes as
// stored, or with plain as the editor's screen shows them, without their
// colours.
std::string WarnListListing(const std::string& list_bytes, bool plain = false);

// Writes the listing of VIGILORN.DAT to standard output, reading it a block
// at a time (the memory it takes does not grow with the list). Without
// CONFIG.DAT (not the Vigilorn directory), or with a list that cannot be
// read, one line on standard error; without a list yet, the header alone.
// Returns the exit code (0, or 1).
int ListWarnList(bool plain);
