// vglsetup's work: what its main hands RunToEnd once the command line is
// read.
#pragma once

#include <string>
#include <vector>

// Shows the settings (--show in options), or takes the Vigilorn directory
// for the session and asks the first run's questions or shows the menu.
// Everything it holds is let go at its end: a second run in the same
// process starts as a new process does. The exit code.
int RunVglsetup(const std::vector<std::string>& options);
