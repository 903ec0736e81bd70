// vgledit's work: what its main hands RunToEnd once the command line is
// read.
#pragma once

#include <string>
#include <vector>

// Lists the warning list (--list in options, --plain for plain text), or
// takes the Vigilorn directory for the session and edits the list.
// Everything it holds is let go at its end: a second run in the same
// process starts as a new process does. The exit code.
int RunVgledit(const std::vector<std::string>& options);
