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
  std::string Path;       // host path, absolute
  bool Made = false;      // the file is not there yet
  std::string One, Many;  // what is added: "message", "messages"
  int Added = 0;
  std::set<long> RecordsAdded, RecordsChanged;
};

struct DryRunState {
  bool On = false;
  std::vector<StepPlan> Plans;  // a stopped run's steps, laid over the files
  std::vector<FileTally> Files;
};

DryRunState dry;

FileTally& TallyFor(const std::string& dos_name) {
  std::string path = AbsoluteHostPath(dos_name);
  for (FileTally& t : dry.Files) {
    if (t.Path == path) return t;
  }
  FileTally t;
  t.Path = path;
  int probe = FileProbe(dos_name);
  t.Made = probe == 2 || probe == 3;
  dry.Files.push_back(t);
  return dry.Files.back();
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
  dry.On = true;
  SetFilesDryRun(true);
  ConUsePlainText();
}

bool DryRun() { return dry.On; }

void ShowStoppedRunPlan(const std::vector<StepPlan>& plans) {
  dry.Plans = plans;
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
  for (const StepPlan& plan : dry.Plans) {
    entries[plan.Step.EntryIndex] = plan.Finish == StepFinish::kForward
                                        ? plan.Step.EntryAfter
                                        : plan.Step.EntryBefore;
  }
}

void LayStoppedRunOverPlayers(std::span<uint8_t> records, long first) {
  long count = static_cast<long>(records.size() / kPlayerRecordSize);
  for (const StepPlan& plan : dry.Plans) {
    if (!plan.PlayerWrite) continue;
    long at = plan.Step.PlayerIndex - first;
    if (at < 0 || at >= count) continue;
    const auto& after = plan.Step.PlayerAfter.Bytes;
    std::copy(after.begin(), after.end(),
              records.begin() + at * kPlayerRecordSize);
  }
}

void TallyPlayerRecord(int index) {
  TallyFor(Night.PlayerFileName).RecordsChanged.insert(index);
}

void TallyEntry(long index, bool added) {
  FileTally& t = TallyFor(kWarnFileName);
  if (added) {
    t.RecordsAdded.insert(index);
  } else if (!t.RecordsAdded.count(index)) {
    t.RecordsChanged.insert(index);
  }
}

void TallyText(const std::string& dos_name, const char* one, const char* many) {
  FileTally& t = TallyFor(dos_name);
  t.One = one;
  t.Many = many;
  t.Added++;
}

void ShowDryRunSummary() {
  ConEndLine();
  ColorWriteLn("Dry run: nothing was written. A real run would change:", 15);
  if (dry.Files.empty()) ColorWriteLn("  nothing", 15);
  for (const FileTally& t : dry.Files) {
    std::string line = "  " + t.Path + ": ";
    if (t.Made) line += "made, ";
    if (!t.One.empty()) {
      line +=
          Counted(static_cast<size_t>(t.Added), t.One.c_str(), t.Many.c_str()) +
          " added";
    } else if (t.Path == AbsoluteHostPath(kWarnFileName)) {
      std::vector<std::string> parts;
      if (!t.RecordsAdded.empty()) {
        parts.push_back(Counted(t.RecordsAdded.size(), "entry", "entries") +
                        " added (" + NumberList(t.RecordsAdded) + ")");
      }
      if (!t.RecordsChanged.empty()) {
        parts.push_back(Counted(t.RecordsChanged.size(), "entry", "entries") +
                        " changed (" + NumberList(t.RecordsChanged) + ")");
      }
      for (size_t i = 0; i < parts.size(); ++i) {
        line += (i == 0 ? "" : "; ") + parts[i];
      }
    } else {
      line += "the " +
              std::string(t.RecordsChanged.size() == 1 ? "record" : "records") +
              " of player" + (t.RecordsChanged.size() == 1 ? " " : "s ") +
              NumberList(t.RecordsChanged);
    }
    ColorWriteLn(line, 15);
  }
}
