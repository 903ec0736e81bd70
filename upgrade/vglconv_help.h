// vglconv --help: the settings converter's help, as each host's build gives
// it.
#pragma once

#include <string>

// The help text; windows: as the Windows build gives it.
std::string VglconvHelp(bool windows);
