// vgledit --list: the warning list as tab-separated text for scripts and
// bulletins. It only reads the list, in one go, without the lock.
#pragma once

#include <string>

// The listing of list_bytes (the whole of VIGILORN.DAT): a header line, then
// one line per whole entry: Index, Name, RealName, DaysLeft, TriedDragon,
// GraceGiven, LastDayStamp (numbers as stored), Shown ("yes" where the
// editor shows the entry). Texts in UTF-8, colour codes as stored.
std::string WarnListListing(const std::string& list_bytes);

// Writes the listing of VIGILORN.DAT to standard output; a list that is not
// there or cannot be read is one line on standard error. Returns the exit
// code (0, or 1 without a list).
int ListWarnList();
