// The lines on standard error, and when they are written.
#include "platform/problem_lines.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/console_host.h"
#include "platform/terminal.h"

namespace {

std::string program_name = "vigilorn";
std::vector<std::string> waiting;
bool flush_registered = false;

}  // namespace

void SetProblemProgramName(const char* name) { program_name = name; }

std::string ProblemLine(std::string_view text) {
  return program_name + ": " + std::string(text);
}

// The pointer is into program_name, so it holds only until the next SetProblemProgramName.
const char* ProblemProgramName() { return program_name.c_str(); }

void TellProblem(std::string_view text) {
  std::string line = ProblemLine(text) + "\n";
  if (HostErrorsShareTheScreen()) {
    waiting.push_back(line);
    if (!flush_registered) {
      flush_registered = true;
      // Registered after waiting was constructed, the handler runs before that vector is
      // destroyed.
      std::atexit(FlushProblems);
    }
    return;
  }
  std::fputs(line.c_str(), stderr);
  std::fflush(stderr);
}

// flush_registered stays set: the exit handler remains registered and still writes lines queued
// after this.
void ForgetProblems() { waiting.clear(); }

void FlushProblems() {
  // With nothing queued the screen is left alone, so the exit call after an earlier flush does
  // nothing.
  if (waiting.empty()) return;
  ConShutdown();  // the screen is restored first
  for (const std::string& line : waiting) std::fputs(line.c_str(), stderr);
  waiting.clear();
  std::fflush(stderr);
}
