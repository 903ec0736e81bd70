// The nightly run's problem reports.
#include "nightly/problems.h"

#include "lib/console.h"
#include "lib/numbers.h"
#include "nightly/run_log.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "platform/problem_lines.h"
#include "platform/speaker.h"

std::string ErrorReason(int dos_error) {
  // Fetched before anything else is called, since a later host call could replace the words.
  std::string words = LastHostErrorText();
  std::string number = "DOS error " + IntToStr(dos_error);
  return words.empty() ? number : words + " (" + number + ")";
}

void SoundBeep() { Beep(220, 800); }

void ShowProblem(const std::vector<std::string>& lines) {
  SoundBeep();
  std::string joined;
  for (const auto& line : lines) {
    ColorWriteLn(line, 12);
    // The space goes in only between lines: "A." and "B." become "A. B.", one line for standard
    // error.
    if (!joined.empty()) joined += ' ';
    joined += line;
  }
  TellProblem(joined);
}

// The plan is passed along because an entry made while the night is planned goes to the journal
// instead of the log file.
void ReportProblem(RunLog& log, NightPlan& plan,
                   const std::vector<std::string>& lines) {
  // Shown first, so the sysop is told even when no log entry can be made.
  ShowProblem(lines);
  LogEntry(log, plan, lines);
}

void ReportFileFailure(RunLog& log, NightPlan& plan, int error,
                       const char* what, const std::string& dos_name,
                       bool opened, const std::string& contents) {
  // The reason first: finding the host's path could change the host's words.
  std::string reason = ErrorReason(error);
  ReportProblem(
      log, plan,
      {std::string(what) + " " + ResolvePath(dos_name) + ": " + reason + ".",
       contents + (opened ? " is incomplete." : " was not written.")});
}
