// The run log VIGILORN.LOG: dated, centred entries that let the sysop follow
// the program night by night.
#include "nightly/run_log.h"

#include "lib/console.h"
#include "lib/numbers.h"
#include "lib/text.h"
#include "nightly/dry_run.h"
#include "nightly/nightly_state.h"
#include "platform/errors.h"
#include "platform/problems.h"
#include "platform/speaker.h"

static constexpr const char* kLogName = "VIGILORN.LOG";

std::string LogSeparator() {
  std::string line;
  for (int i = 0; i < 33; ++i) line += i % 2 == 0 ? '\x9d' : '-';
  return line;
}

std::string ErrorReason(int dos_error) {
  std::string words = LastHostErrorText();
  std::string number = "DOS error " + IntToStr(dos_error);
  return words.empty() ? number : words + " (" + number + ")";
}

void SoundBeep() { Beep(220, 800); }

// The console in light red, and the same words as one line on standard
// error for whoever started the run.
static void ShowProblem(const std::vector<std::string>& lines) {
  SoundBeep();
  std::string joined;
  for (const auto& line : lines) {
    ColorWriteLn(line, 12);
    if (!joined.empty()) joined += ' ';
    joined += line;
  }
  TellProblem(joined);
}

void ReportProblem(const std::vector<std::string>& lines) {
  ShowProblem(lines);
  LogEntry(lines);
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
  TextClose(Night.log);
  Night.log_open = false;
  ShowLogIncomplete(reason);
}

void OpenRunLog() {
  int error = TextOpen(Night.log, kLogName, TextMode::kAppend);
  if (error != 0) {
    ShowProblem({"Could not open " + std::string(kLogName) + ": " +
                     ErrorReason(error) + ".",
                 "This run is not logged."});
    return;
  }
  Night.log_open = true;
}

void LogEntry(const std::vector<std::string>& lines) {
  if (!Night.log_open) return;
  int error = TextWriteLine(Night.log, "");
  for (const auto& line : lines) {
    if (error == 0) error = TextWriteLine(Night.log, CenterText(CutText(line)));
  }
  if (error == 0) error = TextWriteLine(Night.log, CenterText(LogSeparator()));
  // Each entry goes to disk at once, so a run that ends with a run-time error
  // keeps its log so far.
  if (error == 0) error = TextFlush(Night.log);
  if (error != 0) GiveUpLog(error);
  if (error == 0 && DryRun()) TallyText(kLogName, "entry", "entries");
}

void CloseRunLog() {
  if (!Night.log_open) return;
  Night.log_open = false;
  int error = TextClose(Night.log);
  if (error != 0) ShowLogIncomplete(ErrorReason(error));
}
