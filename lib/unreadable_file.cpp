// The report of a file that is there but cannot be read.
#include "lib/unreadable_file.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "lib/console.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "platform/terminal.h"

void EndIfUnreadable(const char* program_name, std::string_view dos_name) {
  int error = FileProbe(dos_name);
  if (error == kDosOk || error == kDosFileNotFound ||
      error == kDosPathNotFound) {
    return;
  }
  std::string name(dos_name);
  std::string why = LastHostErrorText();
  LetterClassWriteLn(name + " Exists But Cannot Be Read: " + why + ".", 12);
  ConFlush();
  std::fprintf(stderr,
               "%s: %s exists but cannot be read: %s (DOS error %d); nothing "
               "was changed\n",
               program_name, name.c_str(), why.c_str(), error);
  std::fflush(stderr);
  std::exit(1);
}
