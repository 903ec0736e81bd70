// The program's start on Windows: entering the directory of -C, in the
// code page the command line came in.
#include <windows.h>

#include "platform/errors.h"
#include "platform/program.h"

bool ChangeCurrentDirectory(const std::string& path) {
  if (SetCurrentDirectoryA(path.c_str())) return true;
  SetLastHostError(static_cast<int>(GetLastError()));
  return false;
}
