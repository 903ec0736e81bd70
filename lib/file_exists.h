// The test the programs make before they touch a file.
#pragma once

#include <string_view>

// Whether the file (a DOS name) can be opened for reading; a directory, a
// missing file or one that may not be read gives false. The test itself,
// with the reason of a no, is FileProbe (platform/files.h).
bool FileExists(std::string_view dos_name);
