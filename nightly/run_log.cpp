// The run log VIGILORN.LOG: dated, centred entries that let the sysop follow
// the program night by night.
#include "nightly/run_log.h"

#include "lib/console.h"
#include "lib/text.h"
#include "nightly/dry_run.h"
#include "nightly/nightly_state.h"
#include "nightly/problems.h"
#include "nightly/redo.h"

static constexpr const char* kLogName = "VIGILORN.LOG";

std::string LogSeparator() {
  std::string line;
  for (int i = 0; i < 33; ++i) line += i % 2 == 0 ? '\x9d' : '-';
  return line;
}

// The log itself cannot hold the news of its own failure: the console gets
// it.
static void ShowLogIncomplete(const std::string& reason) {
  ShowProblem({"Could not write " + std::string(kLogName) + ": " + reason + ".",
               "The run log of this night is incomplete."});
}

// The log is given up for the rest of the run. The reason is taken before
// the close, which could change the host's words.
static void GiveUpLog(int error) {
  std::string reason = ErrorReason(error);
  TextClose(Night.Log);
  Night.LogOpen = false;
  ShowLogIncomplete(reason);
}

void OpenRunLog() {
  if (Night.LogOpen) return;
  int error = TextOpen(Night.Log, kLogName, TextMode::kAppend);
  if (error != 0) {
    ShowProblem({"Could not open " + std::string(kLogName) + ": " +
                     ErrorReason(error) + ".",
                 "This run is not logged."});
    return;
  }
  Night.LogOpen = true;
  // What a finished stopped run or the night's changes had to tell.
  if (!Night.Plan.LogDeferred) WriteDeferredLog();
}

void LogEntry(const std::vector<std::string>& lines) {
  if (Night.Plan.LogDeferred) {
    Night.Plan.DeferredLog.push_back(lines);
    return;
  }
  if (Night.Plan.Planning) {
    // Written with the night's other changes, in the same order.
    std::string entry = "\r\n";
    for (const auto& line : lines) entry += CenterText(CutText(line)) + "\r\n";
    entry += CenterText(LogSeparator()) + "\r\n";
    PlanMessage(kLogName, "An entry of the run log", entry);
    return;
  }
  if (!Night.LogOpen) return;
  int error = TextWriteLine(Night.Log, "");
  for (const auto& line : lines) {
    if (error == 0) error = TextWriteLine(Night.Log, CenterText(CutText(line)));
  }
  if (error == 0) error = TextWriteLine(Night.Log, CenterText(LogSeparator()));
  // Each entry goes to disk at once, so a run that ends with a run-time error
  // keeps its log so far.
  if (error == 0) error = TextFlush(Night.Log);
  if (error != 0) GiveUpLog(error);
  if (error == 0 && DryRun()) TallyText(kLogName);
}

void CloseRunLog() {
  if (!Night.LogOpen) return;
  Night.LogOpen = false;
  int error = TextClose(Night.Log);
  if (error != 0) ShowLogIncomplete(ErrorReason(error));
}
