// The paragraph writer: a text word-wrapped into a text file.
#pragma once

#include <string_view>

#include "platform/files.h"

// Writes text as a word-wrapped paragraph, each line indented by two spaces.
// Returns the DOS error number of the first failed write (0 when all went
// well); the caller reports it, naming the file.
int WriteWrapped(TextFile& file, std::string_view text, int width);
