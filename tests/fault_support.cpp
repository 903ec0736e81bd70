// The fault runs of the programs' main paths, and a lock held for a test.
#include "tests/fault_support.h"

#include <gtest/gtest.h>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <windows.h>
#define dup _dup
#define dup2 _dup2
#define fileno _fileno
#define close _close
#else
#include <unistd.h>
#endif

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>
#include <sstream>
#include <stdexcept>

#include "platform/errors.h"
#include "platform/problem_lines.h"
#include "platform/terminal.h"
#include "platform/test_hooks.h"
#include "tests/memory_host.h"
#include "tests/test_support.h"

namespace fs = std::filesystem;

std::string FaultProgram(const std::string& name) {
  return fs::path(BinDir()).parent_path().string() + "/test-bin/" + name;
}

Files ReadFiles(const std::string& dir) {
  Files files;
  for (const auto& e : fs::recursive_directory_iterator(dir)) {
    if (!e.is_regular_file()) continue;
    files[fs::relative(e.path(), dir).generic_string()] =
        ReadBytes(e.path().string());
  }
  return files;
}

void ResetFiles(const std::string& dir, const Files& files) {
  fs::remove_all(dir);
  fs::create_directories(dir);
  for (const auto& [name, bytes] : files) {
    fs::create_directories(fs::path(dir + "/" + name).parent_path());
    WriteBytes(dir + "/" + name, bytes);
  }
}

namespace {

// ---- Runs in this process.

// The host's environment variable name set to value, or removed (nullopt).
void SetEnvironment(const std::string& name,
                    const std::optional<std::string>& value) {
#ifdef _WIN32
  _putenv_s(name.c_str(), value ? value->c_str() : "");
#else
  if (value) {
    setenv(name.c_str(), value->c_str(), 1);
  } else {
    unsetenv(name.c_str());
  }
#endif
}

// A standard stream (0, 1 or 2) on a temporary file while the value lives:
// standard input reading input from its start, standard output or error
// written to it.
class RedirectedStream {
 public:
  RedirectedStream(int fd, const std::string& input = "") : fd_(fd) {
    if (fd_ == 1) std::fflush(stdout);
    if (fd_ == 2) std::fflush(stderr);
#ifdef _WIN32
    // The C library's temporary lies at the root of the drive, which a
    // user may not write: one in the temporary directory instead.
    static int made = 0;
    path_ = (fs::temp_directory_path() /
             ("vgl-stream-" + std::to_string(GetCurrentProcessId()) + "-" +
              std::to_string(++made)))
                .string();
    file_ = std::fopen(path_.c_str(), "w+b");
#else
    file_ = std::tmpfile();
#endif
    if (file_ == nullptr) {
      throw std::runtime_error("no temporary file for a standard stream");
    }
    if (!input.empty()) std::fwrite(input.data(), 1, input.size(), file_);
    std::fflush(file_);
    std::rewind(file_);
    saved_ = dup(fd_);
    dup2(fileno(file_), fd_);
    SetHostHandle();
  }
  RedirectedStream(const RedirectedStream&) = delete;
  RedirectedStream& operator=(const RedirectedStream&) = delete;
  ~RedirectedStream() { Take(); }

  // What was written, the stream given back (once).
  std::string Take() {
    if (file_ == nullptr) return "";
    if (fd_ == 1) std::fflush(stdout);
    if (fd_ == 2) std::fflush(stderr);
    if (saved_ >= 0) {
      dup2(saved_, fd_);
      close(saved_);
    } else {
      close(fd_);
    }
    SetHostHandle();
    if (fd_ == 1) std::clearerr(stdout);
    if (fd_ == 2) std::clearerr(stderr);
    std::string text;
    std::rewind(file_);
    char block[4096];
    size_t n;
    while ((n = std::fread(block, 1, sizeof block, file_)) > 0) {
      text.append(block, n);
    }
    std::fclose(file_);
    file_ = nullptr;
    if (!path_.empty()) std::remove(path_.c_str());
    return fd_ == 0 ? "" : WithHostLinesAsLf(text);
  }

 private:
  // On Windows the host's standard handle follows the C library's
  // descriptor (the console writes and reads through the handle), and the
  // descriptor is in text mode, as a process's are.
  void SetHostHandle() {
#ifdef _WIN32
    const DWORD which[] = {STD_INPUT_HANDLE, STD_OUTPUT_HANDLE,
                           STD_ERROR_HANDLE};
    SetStdHandle(which[fd_], reinterpret_cast<HANDLE>(_get_osfhandle(fd_)));
    _setmode(fd_, _O_TEXT);
#endif
  }

  // What RunProgram gives: on Windows a program's CR LF is LF.
  static std::string WithHostLinesAsLf(const std::string& text) {
#ifdef _WIN32
    return WithLfLines(text);
#else
    return text;
#endif
  }

  int fd_;
  std::FILE* file_;
  std::string path_;  // the temporary's name, where it has one
  int saved_;
};

// Every file (with its bytes) and directory under the real directory dir,
// by its host path.
struct Tree {
  std::map<std::string, std::string> files;
  std::vector<std::string> dirs;
};

void MakeDirectories(MemoryHost& host, const fs::path& dir) {
  if (!dir.has_relative_path()) return;
  if (dir.has_parent_path() && dir.parent_path() != dir) {
    MakeDirectories(host, dir.parent_path());
  }
  if (host.Find(MemoryHost::Key(dir.string())) == nullptr) {
    host.MakeDirectory(dir.string());
  }
}

// The host path of the in-memory entry at key, from the names it was given
// (the key may fold their case).
std::string PathOf(const MemoryHost& host, const std::string& key,
                   const std::string& dir, const std::string& dir_key) {
  if (key == dir_key) return dir;
  const MemoryHost::Entry& entry = host.entries.at(key);
  return PathOf(host, entry.parent, dir, dir_key) + "/" + entry.name;
}

// What the in-memory host holds under the real directories dirs.
Tree TreeOf(const MemoryHost& host, const std::vector<std::string>& dirs) {
  Tree tree;
  for (const std::string& dir : dirs) {
    std::string dir_key = MemoryHost::Key(dir);
    for (const auto& [key, entry] : host.entries) {
      if (key.rfind(dir_key + "/", 0) != 0) continue;
      std::string path = PathOf(host, key, dir, dir_key);
      if (entry.node->directory) {
        tree.dirs.push_back(path);
      } else {
        tree.files[path] = entry.node->bytes;
      }
    }
  }
  return tree;
}

struct InProcessRun {
  MemoryHost* host = nullptr;
  const std::vector<std::string>* dirs = nullptr;
  std::optional<Tree> stopped;  // the files as a kill or power cut left them
};
InProcessRun* run_in_hand = nullptr;

void AtStopInProcess(bool power_cut) {
  if (run_in_hand != nullptr && !run_in_hand->stopped) {
    // A directory keeps the entries of its last sync: a name made, renamed
    // or removed since is as it was then.
    if (power_cut)
      run_in_hand->host->entries = run_in_hand->host->durable_entries;
    run_in_hand->stopped = TreeOf(*run_in_hand->host, *run_in_hand->dirs);
  }
}

}  // namespace

ProgramResult RunInProcess(const char* program_name,
                           const std::function<int()>& work,
                           const std::string& cwd,
                           const std::vector<std::string>& dirs, const Env& env,
                           const std::string& input) {
  std::map<std::string, std::optional<std::string>> saved_env;
  for (const auto& [name, value] : env) {
    const char* was = std::getenv(name.c_str());
    saved_env[name] =
        was != nullptr ? std::optional<std::string>(was) : std::nullopt;
    SetEnvironment(name, value);
  }
  fs::path saved_cwd = fs::current_path();
  fs::current_path(cwd);
  ProgramResult result;
  {
    MemoryHost host;
    Tree loaded;
    for (const std::string& dir : dirs) {
      MakeDirectories(host, fs::path(dir));
      for (const auto& e : fs::recursive_directory_iterator(dir)) {
        // Spelt as the in-memory host's names are put together (PathOf),
        // so that what the run left can be told from what it was given.
        std::string path =
            dir + "/" + fs::relative(e.path(), dir).generic_string();
        if (e.is_directory()) {
          host.MakeDirectory(path);
          loaded.dirs.push_back(path);
        } else if (e.is_regular_file()) {
          loaded.files[path] = ReadBytes(path);
          host.PutFile(path, loaded.files[path]);
        }
      }
    }
    InProcessRun run{&host, &dirs, std::nullopt};
    run_in_hand = &run;
    StartAsNewProcess();
    SetProblemProgramName(program_name);
    StopInProcess(AtStopInProcess);
    RedirectedStream in(0, input), out(1), err(2);
    try {
      result.exit_code = RunToEnd(work);
      // The end of the process: the console sent and put back.
      ConShutdown();
      FaultsEndRun();
    } catch (const FaultStop&) {
      result.exit_code = kKilledAtFault;
    }
    in.Take();
    result.out = out.Take();
    result.err = err.Take();
    StopInProcess(nullptr);
    run_in_hand = nullptr;
    // Out of the run's directory, which the run may have taken away.
    fs::current_path(saved_cwd);
    // The real directories get what the run left: only what changed is
    // written again.
    Tree left = run.stopped ? *run.stopped : TreeOf(host, dirs);
    for (const auto& [path, bytes] : loaded.files) {
      if (left.files.count(path) == 0) fs::remove(path);
    }
    for (auto d = loaded.dirs.rbegin(); d != loaded.dirs.rend(); ++d) {
      if (std::find(left.dirs.begin(), left.dirs.end(), *d) ==
          left.dirs.end()) {
        fs::remove_all(*d);
      }
    }
    for (const std::string& dir : left.dirs) fs::create_directories(dir);
    for (const auto& [path, bytes] : left.files) {
      auto was = loaded.files.find(path);
      if (was == loaded.files.end() || was->second != bytes) {
        WriteBytes(path, bytes);
      }
    }
  }
  for (const auto& [name, value] : saved_env) SetEnvironment(name, value);
  FaultsReset();
  return result;
}

namespace {

// The files of the sandbox without those no step of the run has: the
// temporaries a killed run leaves, before its next start clears them.
Files WithoutStrangers(const Files& files, const FaultCase& c) {
  Files known;
  for (const auto& [name, bytes] : files) {
    bool in_a_step = c.before.count(name) > 0;
    for (const Files& step : c.steps) in_a_step |= step.count(name) > 0;
    if (in_a_step) known[name] = bytes;
  }
  return known;
}

// The names of the files, for a failure's message.
std::string Names(const Files& files) {
  std::string names;
  for (const auto& entry : files) names += entry.first + " ";
  return names;
}

// Whether files are those before the run or after one of its steps.
bool IsAState(const Files& files, const FaultCase& c) {
  return files == c.before ||
         std::find(c.steps.begin(), c.steps.end(), files) != c.steps.end();
}

// The first line of a failure's report is "Runtime error N at ROUTINE
// (FILE)." with N the exit code and FILE one of the case's files.
void ExpectReported(const ProgramResult& r, const FaultCase& c) {
  EXPECT_NE(r.exit_code, 0) << "a failed change ended with exit code 0";
  std::string line = r.err.substr(0, r.err.find('\n'));
  std::string head = "Runtime error " + std::to_string(r.exit_code) + " at ";
  EXPECT_EQ(line.rfind(head, 0), 0u) << r.err;
  bool names_a_file = false;
  for (const std::string& name : c.reported_files) {
    names_a_file |=
        line.size() > head.size() && line.ends_with(" (" + name + ").");
  }
  EXPECT_TRUE(names_a_file) << line;
}

}  // namespace

std::string FaultShot::Name() const {
  std::string name = Fault();
  if (!kind.ops.empty()) name += " of " + kind.ops;
  return name;
}

bool PlainBuild() {
#if defined(VGL_TEST_SANITIZED) || defined(_WIN32)
  return false;
#else
  return !UnderEmulator();
#endif
}

std::vector<FaultKind> ReadOpenFaults() {
  if (!kReadOpenFaults) return {};
  return {{"eio", "read"}, {"eio", "open"}};
}

std::vector<UnsyncedChange> ReadUnsyncedChanges(const std::string& listing) {
  std::vector<UnsyncedChange> changes;
  std::istringstream in(listing);
  UnsyncedChange c;
  while (in >> c.index >> c.kind >> c.offset >> c.size) {
    in.get();
    std::getline(in, c.path);
    changes.push_back(c);
  }
  return changes;
}

std::vector<std::string> PowerCutStates(
    const std::vector<UnsyncedChange>& changes) {
  std::vector<std::string> states;
  const size_t n = changes.size();
  for (const UnsyncedChange& c : changes) {
    const std::string i = std::to_string(c.index);
    if (n > 1) states.push_back("power-lose=" + i);  // one alone: "power"
    states.push_back("power-keep=" + i);
    if (c.kind == "append") states.push_back("power-hole=" + i);
  }
  // Subsets of one or two changes are all tried above.
  if (n > 2) {
    for (int seed = 1; seed <= kRandomCuts; ++seed) {
      states.push_back("power-random=" + std::to_string(seed));
    }
  }
  return states;
}

FaultTally SweepFaults(
    const FaultRun& run, const std::vector<FaultKind>& kinds,
    const FaultOracle& oracle,
    const std::function<void(const ProgramResult& r)>& undisturbed,
    const std::string& label) {
  FaultTally tally;
  ScopedTempDir scratch;
  const std::string count_file = scratch.File("count");
  const std::string listing_file = scratch.File("unsynced");
  for (const FaultKind& kind : kinds) {
    if (tally.points.count(kind.ops) > 0) continue;
    Env env = {{"VGL_FAULT_COUNT", count_file}};
    if (!kind.ops.empty()) env["VGL_FAULT_OPS"] = kind.ops;
    ProgramResult r = run(env);
    EXPECT_EQ(r.exit_code, 0) << r.err;
    if (undisturbed) undisturbed(r);
    bool counted = false;
    const std::string count = ReadBytes(count_file, &counted);
    EXPECT_TRUE(counted) << "the undisturbed run left no count";
    tally.points[kind.ops] = std::atoi(count.c_str());
    RemoveFile(count_file);
  }
  for (const FaultKind& kind : kinds) {
    for (int k = kind.first; k <= tally.points[kind.ops]; k += kind.stride) {
      std::vector<std::string> actions = {kind.action};
      for (size_t a = 0; a < actions.size(); ++a) {
        FaultShot shot{kind, k};
        shot.kind.action = actions[a];
        SCOPED_TRACE(shot.Name());
        Env env = {{"VGL_FAULT", shot.Fault()}};
        if (!kind.ops.empty()) env["VGL_FAULT_OPS"] = kind.ops;
        const bool list = kind.every_cut && a == 0;
        if (list) env["VGL_POWER_WRITES"] = listing_file;
        ProgramResult r = run(env);
        ++tally.runs;
        if (list) {
          std::string listing = ReadBytes(listing_file);
          RemoveFile(listing_file);
          for (const std::string& state :
               PowerCutStates(ReadUnsyncedChanges(listing))) {
            actions.push_back(state);
          }
        }
        oracle(shot, r);
        // The first point that fails tells it; the points after it would
        // mostly repeat it.
        if (testing::Test::HasFailure()) return tally;
      }
    }
  }
  const testing::TestInfo* test =
      testing::UnitTest::GetInstance()->current_test_info();
  std::cout << "fault sweep " << test->test_suite_name() << "." << test->name()
            << (label.empty() ? "" : ", " + label) << ":";
  for (const auto& [ops, count] : tally.points) {
    std::cout << " " << count << " " << (ops.empty() ? "changes" : ops);
  }
  std::cout << "; " << tally.runs << " runs with a fault\n";
  return tally;
}

namespace {

// The sweep of c's main path with kinds, each run (and each start after a
// kill) in this process or as a process of the fault build.
FaultTally SweepCase(const FaultCase& c, const std::vector<FaultKind>& kinds,
                     bool in_process, const std::string& label) {
  const std::string cwd = c.sandbox + "/" + c.cwd;
  const std::string name = fs::path(c.program).stem().string();
  auto start = [&](const std::string& keys, const Env& env) {
    if (!in_process) return RunProgram(c.program, c.options, cwd, keys, env);
    return RunInProcess(
        name.c_str(), [&] { return c.work(c.options); }, cwd, {c.sandbox}, env,
        keys);
  };
  auto run = [&](const Env& env) {
    ResetFiles(c.sandbox, c.before);
    return start(c.keys, env);
  };
  auto oracle = [&](const FaultShot& shot, const ProgramResult& r) {
    Files after = ReadFiles(c.sandbox);
    if (shot.Is("eio")) {
      // A read or an open that fails: the files as they were or as a
      // step left them, and a run that ends without an error did the job.
      EXPECT_TRUE(IsAState(after, c)) << Names(after);
      if (r.exit_code == 0) {
        EXPECT_EQ(after, c.steps.back()) << Names(after);
      } else {
        EXPECT_NE(r.err, "");
      }
      return;
    }
    const bool power = shot.kind.action.rfind("power", 0) == 0;
    if (!shot.Is("kill") && !power) {
      ExpectReported(r, c);
      EXPECT_TRUE(IsAState(after, c)) << Names(after);
      return;
    }
    EXPECT_EQ(r.exit_code, kKilledAtFault) << r.err;
    Files kept = WithoutStrangers(after, c);
    EXPECT_TRUE(IsAState(kept, c)) << Names(after);
    // The next start clears what the killed run left behind.
    ProgramResult next = start(c.rerun_keys, {});
    const bool done = !c.steps.empty() && kept == c.steps.back();
    EXPECT_EQ(next.exit_code, c.rerun_refuses_done && done ? 1 : 0) << next.err;
    Files cleared = ReadFiles(c.sandbox);
    if (c.rerun_changes) {
      EXPECT_EQ(WithoutStrangers(cleared, c), cleared) << Names(cleared);
    } else {
      EXPECT_EQ(cleared, kept) << Names(cleared);
    }
  };
  return SweepFaults(
      run, kinds, oracle,
      [&](const ProgramResult&) {
        EXPECT_EQ(ReadFiles(c.sandbox), c.steps.back());
      },
      label);
}

}  // namespace

FaultTally RunEveryFault(const FaultCase& c, const std::string& label) {
  std::vector<FaultKind> kinds = {{"enospc"}, {"kill"}, {"short", "write"}};
  // A power cut leaves what a kill leaves, less what was not synced.
  if (kPowerCutFaults) kinds.push_back({"power"});
  for (const FaultKind& kind : ReadOpenFaults()) kinds.push_back(kind);
  FaultTally tally = SweepCase(c, kinds, c.work != nullptr, label);
  EXPECT_GT(tally.Points("write"), 0);
  EXPECT_GE(tally.Points(), tally.Points("write"));
  return tally;
}

FaultTally RunKillsAsProcesses(const FaultCase& c, int stride,
                               const std::string& label) {
  FaultTally tally = SweepCase(c, {{"kill", "", 1, stride}}, false, label);
  EXPECT_GT(tally.runs, 0);
  return tally;
}

HeldProgramLock::HeldProgramLock(const std::string& dir, bool nightly) {
  ScopedCurrentDir in_dir(dir);
  taken_ = LockProgramDir(lock_, nightly, 0) == LockResult::kTaken;
}

HeldProgramLock::~HeldProgramLock() { Release(); }

void HeldProgramLock::Release() { UnlockProgramDir(lock_); }

std::string LockRefusal(bool nightly) {
  return nightly ? "the nightly run is in progress in this directory; nothing "
                   "was changed\n"
                 : "another Vigilorn program is open in this directory; "
                   "nothing was changed\n";
}

std::string LockRefusalScreen(bool nightly) {
  return nightly ? "The Nightly Run Is In Progress In This Directory; Try "
                   "Again When It Has Ended.\n"
                 : "Another Vigilorn Program Is Open In This Directory; Close "
                   "It And Try Again.\n";
}
