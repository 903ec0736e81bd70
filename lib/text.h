// Texts as the programs keep them: at most 255 characters of code page 437.
// CutText is the one place that cuts.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

constexpr size_t kMaxText = 255;

// Cuts a text to the 255 characters a text can hold.
std::string CutText(std::string text);

// a..z turned into A..Z; every other byte stays as it is.
std::string UpperCase(std::string_view text);

// A text from outside (a player's Name or RealName) made fit for a line of
// LORD's text files: every control character (0 to 31, and 127) becomes "?",
// so a name cannot end a line, forge the next one, or send the reader's
// terminal an escape sequence. LORD's backtick colour codes stay as they are.
std::string ControlsAsQuestionMarks(std::string_view text);

// A path as the settings keep it: a DOS path upper-cased, as DOS spells it;
// on a host whose file names have case, a host path (one that starts with
// "/") as typed, since "/srv/bbs/lord" and "/SRV/BBS/LORD" are two places.
std::string PathAsStored(std::string_view path);
