// A file that is there but cannot be read, told as what it is. FileExists
// answers no for it as for a missing file, and the programs' own texts for
// a missing file (the editor's not-found screen, setup's first run) would
// send the sysop the wrong way, or have him answer questions whose save
// would replace settings that exist.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Returns when dos_name can be read or is missing (DOS error 2 or 3).
// Otherwise says on the screen and on standard error that the file cannot
// be read, with the host's reason, and stops the program with exit code 1
// (StopProgram), having changed nothing.
void EndIfUnreadable(const char* program_name, std::string_view dos_name);
// The same for the answer of a look already taken (FileProbe), so that
// what the program then does follows from that one look.
void EndIfUnreadable(const char* program_name, std::string_view dos_name,
                     int probe);

// For the listings on standard output (vgledit --list, vglsetup --show):
// whether CONFIG.DAT is there and can be read. Otherwise tells why on
// standard error only, the not-found line ending with missing_hint (what
// to do).
bool ConfigReadableForListing(std::string_view missing_hint);

// Returns when VIGILORN.DAT's entries are at most kMaxWarnEntries.
// Otherwise says on the screen and on standard error that the list is too
// long for the programs, with the bound, and stops the program with exit
// code 1, having changed nothing.
void EndIfWarnListTooLong(int64_t entries);
// The line on standard error for such a list.
std::string WarnListTooLong(int64_t entries);
