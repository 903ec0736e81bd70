// The run log VIGILORN.LOG, and how problems reach the sysop: a beep, a
// light red message on the console and the same lines in the log.
#pragma once

#include <string>
#include <vector>

// 17 characters 157 and 16 hyphens, alternating.
std::string LogSeparator();

// Opens VIGILORN.LOG for appending (created when missing). A failure is told
// on the console; the run then goes on without a log.
void OpenRunLog();

// An entry: an empty line, each line centred, the centred separator. Does
// nothing while the log is not open.
void LogEntry(const std::vector<std::string>& lines);

// Closes the log, telling the console when its last lines could not be
// written.
void CloseRunLog();

// The host's words for the last failure and the DOS error number, as in
// "No such file or directory (DOS error 3)".
std::string ErrorReason(int dos_error);

// The beep that goes with every message the sysop must act on.
void SoundBeep();

// A beep, the lines on the console in light red, and (when the log is open)
// the same lines as a log entry.
void ReportProblem(const std::vector<std::string>& lines);
