// vgledit --help: the editor's help, as each host's build gives it.
#pragma once

#include <string>

// The help text; windows: as the Windows build gives it.
std::string VgleditHelp(bool windows);
