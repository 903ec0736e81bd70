// The dry run's tally and its summary.
#include "nightly/dry_run.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <set>

#include "lib/console.h"
#include "lib/numbers.h"
#include "lib/text.h"
#include "nightly/nightly_state.h"
#include "platform/files.h"
#include "platform/terminal.h"

namespace {

// One file's changes, in the order the run first touched the files.
struct FileTally {
  std::string path;       // host path, absolute
  bool made = false;      // the file is not there yet
  std::string one, many;  // what is added: "message", "messages"
  int added = 0;
  std::set<long> records_added, records_changed;
};

struct DryRunState {
  bool on = false;
  std::vector<StepPlan> plans;  // a stopped run's steps, laid over the files
  std::vector<FileTally> files;
};

DryRunState dry;

FileTally& TallyFor(const std::string& dos_name) {
  std::string path = AbsoluteHostPath(dos_name);
  for (FileTally& t : dry.files) {
    if (t.path == path) return t;
  }
  FileTally t;
  t.path = path;
  int probe = FileProbe(dos_name);
  t.made = probe == 2 || probe == 3;
  dry.files.push_back(t);
  return dry.files.back();
}

std::string NumberList(const std::set<long>& numbers) {
  std::string text;
  for (long n : numbers) {
    if (!text.empty()) text += ", ";
    text += IntToStr(static_cast<int32_t>(n));
  }
  return text;
}

std::string Counted(size_t n, const char* one, const char* many) {
  return IntToStr(static_cast<int32_t>(n)) + " " + (n == 1 ? one : many);
}

}  // namespace

void StartDryRun() {
  dry = DryRunState();
  dry.on = true;
  SetFilesDryRun(true);
  ConUsePlainText();
}

bool DryRun() { return dry.on; }

void ShowStoppedRunPlan(const std::vector<StepPlan>& plans) {
  dry.plans = plans;
  ColorWriteLn("A stopped run left work to finish; finishing it would write:",
               12);
  for (const StepPlan& plan : plans) {
    const JournalStep& step = plan.Step;
    std::string line = "  " + AbsoluteHostPath(kWarnFileName) + ": entry " +
                       IntToStr(step.EntryIndex);
    line += plan.Finish == StepFinish::kForward
                ? " as the step left it"
                : " as it was before the step (LORD has written player " +
                      IntToStr(step.PlayerIndex) + " since)";
    ColorWriteLn(line, 12);
    if (plan.PlayerWrite) {
      ColorWriteLn("  " + step.PlayerPath + ": the record of player " +
                       IntToStr(step.PlayerIndex),
                   12);
    }
  }
}

void LayStoppedRunOverList(std::map<long, WarnEntry>& entries) {
  for (const StepPlan& plan : dry.plans) {
    entries[plan.Step.EntryIndex] = plan.Finish == StepFinish::kForward
                                        ? plan.Step.EntryAfter
                                        : plan.Step.EntryBefore;
  }
}

void LayStoppedRunOverPlayers(std::span<uint8_t> records, long first) {
  long count = static_cast<long>(records.size() / kPlayerRecordSize);
  for (const StepPlan& plan : dry.plans) {
    if (!plan.PlayerWrite) continue;
    long at = plan.Step.PlayerIndex - first;
    if (at < 0 || at >= count) continue;
    const auto& after = plan.Step.PlayerAfter.bytes;
    std::copy(after.begin(), after.end(),
              records.begin() + at * kPlayerRecordSize);
  }
}

void TallyPlayerRecord(int index) {
  TallyFor(Night.player_file_name).records_changed.insert(index);
}

void TallyEntry(long index, bool added) {
  FileTally& t = TallyFor(kWarnFileName);
  if (added) {
    t.records_added.insert(index);
  } else if (!t.records_added.count(index)) {
    t.records_changed.insert(index);
  }
}

void TallyText(const std::string& dos_name, const char* one, const char* many) {
  FileTally& t = TallyFor(dos_name);
  t.one = one;
  t.many = many;
  t.added++;
}

void ShowDryRunSummary() {
  ConEndLine();
  ColorWriteLn("Dry run: nothing was written. A real run would change:", 15);
  if (dry.files.empty()) ColorWriteLn("  nothing", 15);
  for (const FileTally& t : dry.files) {
    std::string line = "  " + t.path + ": ";
    if (t.made) line += "made, ";
    if (!t.one.empty()) {
      line +=
          Counted(static_cast<size_t>(t.added), t.one.c_str(), t.many.c_str()) +
          " added";
    } else if (t.path == AbsoluteHostPath(kWarnFileName)) {
      std::vector<std::string> parts;
      if (!t.records_added.empty()) {
        parts.push_back(Counted(t.records_added.size(), "entry", "entries") +
                        " added (" + NumberList(t.records_added) + ")");
      }
      if (!t.records_changed.empty()) {
        parts.push_back(Counted(t.records_changed.size(), "entry", "entries") +
                        " changed (" + NumberList(t.records_changed) + ")");
      }
      for (size_t i = 0; i < parts.size(); ++i) {
        line += (i == 0 ? "" : "; ") + parts[i];
      }
    } else {
      line +=
          "the " +
          std::string(t.records_changed.size() == 1 ? "record" : "records") +
          " of player" + (t.records_changed.size() == 1 ? " " : "s ") +
          NumberList(t.records_changed);
    }
    ColorWriteLn(line, 15);
  }
}
