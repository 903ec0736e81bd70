// The one way the upgrade tools stop on a failed file operation: the
// run-time error report, naming the routine and the file.
#pragma once

#include <string>
#include <string_view>

#include "platform/errors.h"

// Ends the program with "Runtime error <error> at <routine> (<file>)." when
// error is not 0.
inline void CheckIo(int error, std::string_view routine,
                    std::string_view file) {
  if (error != 0) {
    RunError(error, std::string(routine) + " (" + std::string(file) + ")");
  }
}
