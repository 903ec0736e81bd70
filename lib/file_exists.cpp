// The file test, through the host layer.
#include "lib/file_exists.h"

#include "platform/errors.h"
#include "platform/files.h"

bool FileExists(std::string_view dos_name) {
  return FileProbe(dos_name) == kDosOk;
}
