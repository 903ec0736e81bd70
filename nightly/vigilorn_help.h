// vigilorn --help: the nightly run's help, as each host's build gives it.
#pragma once

#include <string>

// The help text; windows: as the Windows build gives it (MAINT.BAT and the
// Task Scheduler), else as a POSIX host's (cron and systemd).
std::string VigilornHelp(bool windows);
