// vigilorn against the floor of the same night, side by side: for 150
// players over a list of 5,000 entries and for 10,000 over 100,000, every
// player selected, warned and new to the list, every mail file new. Each
// program runs as a child process on the same freshly restored files (as
// LORD's maintenance starts vigilorn); the table gives the median wall time
// of each, their ratio, and vigilorn's peak memory (the child's maximum
// resident set). After every run the files are checked, so a program that
// did less than the night's work cannot look fast.
//
//   night_compare [--quick] [--reps N]
//
// --quick runs one small night of each, as the test suite does.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/bench_board.h"
#include "lib/warn_entry.h"

namespace fs = std::filesystem;

namespace {

struct Run {
  double seconds = 0;
  long max_rss_kb = 0;
};

fs::path BinDir() { return fs::read_symlink("/proc/self/exe").parent_path(); }

// Runs program with args in dir, output to files in dir's parent; fails
// the whole benchmark when it does not end with exit code 0.
Run RunChild(const fs::path& program, const std::vector<std::string>& args,
             const fs::path& dir) {
  std::vector<char*> argv;
  std::string name = program.string();
  argv.push_back(name.data());
  std::vector<std::string> copy = args;
  for (std::string& a : copy) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::string err_path = (dir.parent_path() / "child.err").string();
  struct timespec from, to;
  clock_gettime(CLOCK_MONOTONIC, &from);
  pid_t pid = fork();
  if (pid == 0) {
    if (chdir(dir.c_str()) != 0) _exit(126);
    int out = open("/dev/null", O_WRONLY);
    int err = open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(out, 1);
    dup2(err, 2);
    execv(argv[0], argv.data());
    _exit(127);
  }
  int status = 0;
  struct rusage usage;
  wait4(pid, &status, 0, &usage);
  clock_gettime(CLOCK_MONOTONIC, &to);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::fprintf(stderr, "%s failed (status %d); see %s\n", name.c_str(),
                 status, err_path.c_str());
    std::exit(1);
  }
  Run r;
  r.seconds = static_cast<double>(to.tv_sec - from.tv_sec) +
              static_cast<double>(to.tv_nsec - from.tv_nsec) / 1e9;
  r.max_rss_kb = usage.ru_maxrss;
  return r;
}

// The night's work is in the files: a new entry and a mail per player, no
// journal left.
void CheckNight(const Board& b, const char* who) {
  auto fail = [&](const char* what) {
    std::fprintf(stderr, "%s: %s\n", who, what);
    std::exit(1);
  };
  if (fs::file_size(b.root / kWarnFileName) !=
      static_cast<uintmax_t>(b.entries + b.players) * kWarnEntrySize) {
    fail("VIGILORN.DAT does not hold a new entry for every player");
  }
  for (int i = 0; i < b.players; ++i) {
    fs::path mail = b.lord / ("Mail" + std::to_string(i) + ".DAT");
    if (!fs::exists(mail) || fs::file_size(mail) == 0)
      fail("a mail is missing");
  }
  if (fs::exists(b.root / "VIGILORN.JNL")) fail("the journal was left");
  if (!fs::exists(b.root / "VIGILORN.LOG")) fail("no run log");
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  bool quick = false;
  int reps = 0;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--quick") == 0) {
      quick = true;
    } else if (std::strcmp(argv[i], "--reps") == 0 && i + 1 < argc) {
      reps = std::atoi(argv[++i]);
    } else {
      std::fprintf(stderr, "usage: night_compare [--quick] [--reps N]\n");
      return 2;
    }
  }
  const fs::path bin = BinDir();
  const fs::path vigilorn = bin / "vigilorn", floor = bin / "night_floor";
  struct Size {
    int players, entries, reps;
  };
  std::vector<Size> sizes =
      quick ? std::vector<Size>{{20, 300, 1}}
            : std::vector<Size>{{150, 5000, 15}, {10000, 100000, 3}};
  std::printf("%-16s %12s %12s %7s %18s %14s\n", "players/entries",
              "vigilorn ms", "floor ms", "ratio", "vigilorn peak RSS",
              "floor peak RSS");
  // The boards are removed only at the end: on a file system that steps
  // over inodes freed a short while ago, removing one would slow the next.
  std::vector<Board> boards;
  for (const Size& size : sizes) {
    boards.push_back(MakeBoard(size.players, size.entries, false));
    const Board& b = boards.back();
    std::vector<double> ours, theirs;
    long rss = 0, floor_rss = 0;
    for (int rep = 0; rep < (reps > 0 ? reps : size.reps); ++rep) {
      // Turn about, so neither program always finds the file system just
      // after the other.
      for (int turn = 0; turn < 2; ++turn) {
        Restore(b, false);
        if ((rep + turn) % 2 == 0) {
          Run f = RunChild(floor, {b.lord.string(), "15000000"}, b.root);
          CheckNight(b, "night_floor");
          theirs.push_back(f.seconds);
          floor_rss = std::max(floor_rss, f.max_rss_kb);
        } else {
          Run v = RunChild(vigilorn, {}, b.root);
          CheckNight(b, "vigilorn");
          ours.push_back(v.seconds);
          rss = std::max(rss, v.max_rss_kb);
        }
      }
    }
    double v = Median(ours) * 1000, f = Median(theirs) * 1000;
    std::string label =
        std::to_string(size.players) + "/" + std::to_string(size.entries);
    std::printf("%-16s %12.1f %12.1f %7.2f %15.1f MB %11.1f MB\n",
                label.c_str(), v, f, v / f, static_cast<double>(rss) / 1024,
                static_cast<double>(floor_rss) / 1024);
    std::fflush(stdout);
  }
  for (const Board& b : boards) RemoveBoard(b);
  return 0;
}
