// The run log VIGILORN.LOG: dated, centred entries that let the sysop follow
// the program night by night.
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
