// The lines on standard error, and when they are written.
#include "platform/problems.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/terminal.h"

namespace {

// Puts the program's name before each problem and either writes the line at once or keeps it in
// waiting until FlushProblems. The name is added when the problem is told, so a later
// SetProblemProgramName does not change lines already waiting.
std::string program_name = "vigilorn";
std::vector<std::string> waiting;
bool flush_registered = false;

// Whether standard error is the terminal the screen goes to.
bool ErrorsShareTheScreen() {
  if (isatty(STDERR_FILENO) != 1 || isatty(STDOUT_FILENO) != 1) return false;
  struct stat out;
  struct stat err;
  if (fstat(STDOUT_FILENO, &out) != 0 || fstat(STDERR_FILENO, &err) != 0) {
    return false;
  }
  return out.st_rdev == err.st_rdev;
}

}  // namespace

void SetProblemProgramName(const char* name) { program_name = name; }

void TellProblem(std::string_view text) {
  std::string line = program_name + ": " + std::string(text) + "\n";
  if (ErrorsShareTheScreen()) {
    waiting.push_back(line);
    if (!flush_registered) {
      flush_registered = true;
      std::atexit(FlushProblems);
    }
    return;
  }
  std::fputs(line.c_str(), stderr);
  std::fflush(stderr);
}

void FlushProblems() {
  // With nothing waiting the console is left alone, so a second flush at exit does no harm.
  if (waiting.empty()) return;
  ConShutdown();  // the screen is restored first
  for (const std::string& line : waiting) std::fputs(line.c_str(), stderr);
  waiting.clear();
  std::fflush(stderr);
}
