// How problems reach the sysop during the nightly run: a beep, the lines on
// the console in light red, the same words on standard error and, once the
// run log is open, in the log.
#pragma once

#include <string>
#include <vector>

struct RunLog;
struct NightPlan;

// The host's words for the last failure and the DOS error number, as in
// "No such file or directory (DOS error 3)".
std::string ErrorReason(int dos_error);

// The beep that goes with every message the sysop must act on.
void SoundBeep();

// A beep, the lines on the console in light red, and the same words as one
// line on standard error; nothing in the log (for the log's own failures).
void ShowProblem(const std::vector<std::string>& lines);

// ShowProblem, and (when the log is open) the same lines as a log entry.
void ReportProblem(RunLog& log, NightPlan& plan,
                   const std::vector<std::string>& lines);

// A file the run adds to (a player's mail, the news) that could not be
// opened or written; what is "Could not open" or "Could not write". Reports
// the file as the host names it and the reason, then what that leaves of
// contents: "<contents> is incomplete." once the file was open, "<contents>
// was not written." when it never was.
void ReportFileFailure(RunLog& log, NightPlan& plan, int error,
                       const char* what, const std::string& dos_name,
                       bool opened, const std::string& contents);
