// vglsetup --help: the setup program's help, as each host's build gives it.
#pragma once

#include <string>

// The help text; windows: as the Windows build gives it.
std::string VglsetupHelp(bool windows);
