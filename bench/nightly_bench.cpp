// A whole nightly run in-process, every player selected and warned: PLAYER.DAT
// of N players and VIGILORN.DAT of M entries, the players' own entries spread
// over the list. Each run starts from the same files (restored outside the
// timing) and writes a mail per player and a log entry per warning. The
// console output goes to an in-memory recording.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "lib/player_record.h"
#include "lib/warn_entry.h"
#include "nightly/nightly_run.h"
#include "platform/terminal.h"

namespace fs = std::filesystem;

namespace {

struct Board {
  fs::path root, lord;
  std::string players, entries;  // the files as each run finds them
};

void Write(const fs::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

Board MakeBoard(int players, int entries) {
  char name[] = "/tmp/vglbench.XXXXXX";
  Board b;
  b.root = mkdtemp(name);
  b.lord = b.root / "lord";
  fs::create_directory(b.lord);
  Write(b.root / "CONFIG.DAT", b.lord.string() +
                                   "\r\n358\r\nBBS\r\nSysop\r\nY\r\n0\r\n"
                                   "15,000,000\r\nN\r\n");
  Write(b.lord / "MAINT.BAT", "@echo off\r\n");
  int spacing = entries / players;
  for (int e = 0; e < entries; ++e) {
    WarnEntry w;
    // Entry i * spacing + spacing - 1 belongs to player i; the rest are
    // players of earlier games.
    bool own = (e % spacing) == spacing - 1 && e / spacing < players;
    std::string real = own ? "Player " + std::to_string(e / spacing)
                           : "Gone " + std::to_string(e);
    PutText(w.bytes, kWarnName, real);
    PutText(w.bytes, kWarnRealName, real);
    PutInt16(w.bytes, kDaysLeft, 5);
    PutInt16(w.bytes, kLastDayStamp, 1);
    b.entries.append(w.bytes.begin(), w.bytes.end());
  }
  for (int i = 0; i < players; ++i) {
    PlayerRecord p;
    PutText(p.bytes, kPlayerName, "Player " + std::to_string(i));
    PutText(p.bytes, kPlayerRealName, "Player " + std::to_string(i));
    PutInt16(p.bytes, kLevel, 12);
    PutInt32(p.bytes, kExperience, 20000000 + i);
    PutInt16(p.bytes, kPlayDayStamp, 2);
    b.players.append(p.bytes.begin(), p.bytes.end());
  }
  return b;
}

// mail_files: every player already has a mail file (an empty one), as when
// the night's warnings follow earlier ones; otherwise every mail file is new.
void Restore(const Board& b, int players, bool mail_files) {
  for (const auto& e : fs::directory_iterator(b.lord)) {
    if (e.path().filename().string().rfind("Mail", 0) == 0)
      fs::remove(e.path());
  }
  for (int i = 0; mail_files && i < players; ++i) {
    Write(b.lord / ("Mail" + std::to_string(i) + ".DAT"), "");
  }
  fs::remove(b.root / "VIGILORN.LOG");
  fs::remove(b.lord / "LOGNOW.TXT");
  Write(b.lord / "PLAYER.DAT", b.players);
  Write(b.root / "VIGILORN.DAT", b.entries);
}

void BM_NightlyRun(benchmark::State& state) {
  int players = static_cast<int>(state.range(0));
  int entries = static_cast<int>(state.range(1));
  bool mail_files = state.range(2) != 0;
  Board b = MakeBoard(players, entries);
  fs::path old_dir = fs::current_path();
  fs::current_path(b.root);
  for (auto _ : state) {
    state.PauseTiming();
    Restore(b, players, mail_files);
    ConRecording rec;
    ConRecordTo(&rec);
    state.ResumeTiming();
    RunNightly();
    state.PauseTiming();
    ConRecordTo(nullptr);
    state.ResumeTiming();
  }
  fs::current_path(old_dir);
  fs::remove_all(b.root);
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
