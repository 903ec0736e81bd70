// The run log VIGILORN.LOG: dated, centred entries that let the sysop follow
// the program night by night.
#pragma once

#include <string>
#include <vector>

struct RunLog;
struct NightPlan;

// 17 characters 157 and 16 hyphens, alternating.
std::string LogSeparator();

// Opens VIGILORN.LOG for appending (created when missing), then writes the
// entries that waited for it. A failure is told on the console; the run then
// goes on without a log.
void OpenRunLog(RunLog& log);

// An entry: an empty line, each line centred, the centred separator. While
// the night is planned the entry goes to the journal; while the files are
// changed it waits. Otherwise nothing happens while the log is not open.
void LogEntry(RunLog& log, NightPlan& plan,
              const std::vector<std::string>& lines);

// Closes the log, telling the console when its last lines could not be
// written.
void CloseRunLog(RunLog& log);
