// The program's start on POSIX hosts: entering the directory of -C.
#include <unistd.h>

#include <cerrno>

#include "platform/errors.h"
#include "platform/program.h"

bool ChangeCurrentDirectory(const std::string& path) {
  if (chdir(path.c_str()) == 0) return true;
  SetLastHostError(errno);
  return false;
}
