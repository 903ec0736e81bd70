// A whole nightly run in-process, every player selected and warned: PLAYER.DAT
// of N players and VIGILORN.DAT of M entries, the players' own entries spread
// over the list. Each run starts from the same files (restored outside the
// timing) and writes a mail per player and a log entry per warning. The
// console output goes to an in-memory recording.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "bench/bench_board.h"
#include "nightly/nightly_run.h"
#include "platform/terminal.h"

namespace fs = std::filesystem;

namespace {

void BM_NightlyRun(benchmark::State& state) {
  int players = static_cast<int>(state.range(0));
  int entries = static_cast<int>(state.range(1));
  bool mail_files = state.range(2) != 0;
  Board b = MakeBoard(players, entries, true);
  fs::path old_dir = fs::current_path();
  fs::current_path(b.root);
  for (auto _ : state) {
    state.PauseTiming();
    Restore(b, mail_files);
    ConRecording rec;
    ConRecordTo(&rec);
    state.ResumeTiming();
    RunNightly();
    state.PauseTiming();
    ConRecordTo(nullptr);
    state.ResumeTiming();
  }
  fs::current_path(old_dir);
  RemoveBoard(b);
  state.counters["players"] = players;
  state.counters["entries"] = entries;
  state.counters["per_player"] = benchmark::Counter(
      static_cast<double>(players) * state.iterations(),
      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// Arguments: players, warning entries, mail files already there (1) or new.
BENCHMARK(BM_NightlyRun)
    ->Args({150, 5000, 1})
    ->Args({10000, 100000, 1})
    ->Args({150, 5000, 0})
    ->Args({10000, 100000, 0})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
