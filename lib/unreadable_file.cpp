// The report of a file that is there but cannot be read.
#include "lib/unreadable_file.h"

#include <cstdio>
#include <string>

#include "lib/config_lines.h"
#include "lib/console.h"
#include "lib/warn_entry.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "platform/problem_lines.h"
#include "platform/terminal.h"

// Ends the program, or has a listing refuse, before it works from a file it cannot use. A missing
// file passes EndIfUnreadable, but ConfigReadableForListing reports it too and returns false
// instead of ending the program. Each report of the ending functions goes to the screen and to
// standard error before StopProgram.
void EndIfUnreadable(const char* program_name, std::string_view dos_name) {
  EndIfUnreadable(program_name, dos_name, FileProbe(dos_name));
}

void EndIfUnreadable(const char* program_name, std::string_view dos_name,
                     int error) {
  if (error == kDosOk || error == kDosFileNotFound ||
      error == kDosPathNotFound) {
    return;
  }
  // The screen names the file, standard error its whole path.
  std::string name(dos_name.substr(dos_name.find_last_of('\\') + 1));
  // The text is not made from error but is the host's last one, so it is fetched before the output
  // and path calls below, which could replace it.
  std::string why = LastHostErrorText();
  LetterClassWriteLn(name + " Exists But Cannot Be Read: " + why + ".", 12);
  (void)program_name;  // the line's name is the program's own
  TellProblem(AbsoluteHostPath(dos_name) +
              " exists but cannot be read: " + why + " (DOS error " +
              std::to_string(error) + "); nothing was changed");
  StopProgram(1);
}

void EndIfWarnListTooLong(int64_t entries) {
  // A list of exactly kMaxWarnEntries still passes.
  if (entries <= kMaxWarnEntries) return;
  std::string count = std::to_string(entries);
  std::string bound = std::to_string(kMaxWarnEntries);
  LetterClassWriteLn(std::string(kWarnFileName) + " Holds " + count +
                         " Entries, More Than The " + bound +
                         " A Warning List Can Hold.",
                     12);
  TellProblem(WarnListTooLong(entries));
  StopProgram(1);
}

// Only builds the line, leaving it to the caller how to report it and whether to end.
std::string WarnListTooLong(int64_t entries) {
  return AbsoluteHostPath(kWarnFileName) + " holds " + std::to_string(entries) +
         " entries, more than the " + std::to_string(kMaxWarnEntries) +
         " a warning list can hold; nothing was changed";
}

bool ConfigReadableForListing(std::string_view missing_hint) {
  int config = FileProbe(kConfigFileName);
  // Absence is told apart from other failures because only here does the caller's hint help.
  if (config == kDosFileNotFound || config == kDosPathNotFound) {
    TellProblem(std::string(kConfigFileName) + " not found in " +
                AbsoluteHostPath(".") + ": " + std::string(missing_hint));
    return false;
  }
  if (config != kDosOk) {
    TellProblem(AbsoluteHostPath(kConfigFileName) +
                " cannot be read: " + LastHostErrorText() + " (DOS error " +
                std::to_string(config) + ")");
    return false;
  }
  return true;
}
