// The run log VIGILORN.LOG: dated, centred entries that let the sysop follow
// the program night by night.
#include "nightly/run_log.h"

#include "lib/console.h"
#include "lib/text.h"
#include "nightly/nightly_state.h"
#include "nightly/problems.h"
#include "nightly/redo.h"
#include "platform/files.h"

static constexpr const char* kLogName = "VIGILORN.LOG";

std::string LogSeparator() {
  std::string line;
  for (int i = 0; i < 33; ++i) line += i % 2 == 0 ? '\x9d' : '-';
  return line;
}

// The log itself cannot hold the news of its own failure: the console gets
// it.
static void ShowLogIncomplete(const std::string& reason) {
  ShowProblem(
      {"Could not write " + AbsoluteHostPath(kLogName) + ": " + reason + ".",
       "The run log of this night is incomplete."});
}

// The log is given up for the rest of the run. The reason is taken before
// the close, which could change the host's words.
static void GiveUpLog(RunLog& log, int error) {
  std::string reason = ErrorReason(error);
  TextClose(log.File);
  ShowLogIncomplete(reason);
}

// Writes an entry to the open log at once (one in memory counts it).
static void WriteLogEntry(RunLog& log, const std::vector<std::string>& lines) {
  if (log.File.memory) {
    ++log.Entries;
    return;
  }
  if (!TextIsOpen(log.File)) return;
  int error = TextWriteLine(log.File, "");
  for (const auto& line : lines) {
    if (error == 0) error = TextWriteLine(log.File, CenterText(CutText(line)));
  }
  if (error == 0) error = TextWriteLine(log.File, CenterText(LogSeparator()));
  // Each entry goes to disk at once, so a run that ends with a run-time error
  // keeps its log so far.
  if (error == 0) error = TextFlush(log.File);
  if (error != 0) {
    GiveUpLog(log, error);
    return;
  }
  ++log.Entries;
}

void OpenRunLog(RunLog& log) {
  if (TextIsOpen(log.File) || log.File.memory) return;
  int error = log.InMemory ? FileCheckWritable(kLogName)
                           : TextOpen(log.File, kLogName, TextMode::kAppend);
  if (error != 0) {
    // The run tries again where it reopens the log, but tells it once.
    std::string reason = ErrorReason(error);
    if (!log.OpenFailed) {
      ShowProblem(
          {"Could not open " + AbsoluteHostPath(kLogName) + ": " + reason + ".",
           "This run is not logged."});
    }
    log.OpenFailed = true;
    return;
  }
  if (log.InMemory) TextOpenMemory(log.File);
  // What a finished stopped run or the night's changes had to tell.
  if (log.Deferred) return;
  std::vector<std::vector<std::string>> entries;
  entries.swap(log.DeferredEntries);
  for (const auto& lines : entries) WriteLogEntry(log, lines);
}

void LogEntry(RunLog& log, NightPlan& plan,
              const std::vector<std::string>& lines) {
  if (log.Deferred) {
    log.DeferredEntries.push_back(lines);
    return;
  }
  if (plan.Planning) {
    // Written with the night's other changes, in the same order.
    std::string entry = "\r\n";
    for (const auto& line : lines) entry += CenterText(CutText(line)) + "\r\n";
    entry += CenterText(LogSeparator()) + "\r\n";
    PlanMessage(plan, log, kLogName, "An entry of the run log", entry);
    return;
  }
  WriteLogEntry(log, lines);
}

void CloseRunLog(RunLog& log) {
  if (log.File.memory) log.File = TextFile();
  if (!TextIsOpen(log.File)) return;
  int error = TextClose(log.File);
  if (error != 0) ShowLogIncomplete(ErrorReason(error));
}
