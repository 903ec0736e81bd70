// The fault runs of the programs' main paths, and a lock held for a test.
#include "tests/fault_support.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <stdexcept>

#include "tests/test_support.h"

namespace fs = std::filesystem;

std::string FaultProgram(const std::string& name) {
  return fs::path(BinDir()).parent_path().string() + "/test-bin/" + name;
}

Files ReadFiles(const std::string& dir) {
  Files files;
  for (const auto& e : fs::recursive_directory_iterator(dir)) {
    if (!e.is_regular_file()) continue;
    files[fs::relative(e.path(), dir).string()] = ReadBytes(e.path().string());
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

int CountChanges(const FaultCase& c, const std::string& ops) {
  const std::string count_file = c.sandbox + ".count";
  ResetFiles(c.sandbox, c.before);
  std::map<std::string, std::string> env = {{"VGL_FAULT_COUNT", count_file}};
  if (!ops.empty()) env["VGL_FAULT_OPS"] = ops;
  ProgramResult r =
      RunProgram(c.program, {}, c.sandbox + "/" + c.cwd, c.keys, env);
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(ReadFiles(c.sandbox), c.steps.back());
  int count = std::atoi(ReadBytes(count_file).c_str());
  std::remove(count_file.c_str());
  return count;
}

}  // namespace

FaultTally RunEveryFault(const FaultCase& c) {
  FaultTally tally;
  tally.changes = CountChanges(c, "");
  tally.writes = CountChanges(c, "write");
  EXPECT_GT(tally.writes, 0);
  EXPECT_GE(tally.changes, tally.writes);
  const std::string cwd = c.sandbox + "/" + c.cwd;

  struct Plan {
    const char* action;
    const char* ops;
    int count;
  };
  for (const Plan& plan :
       {Plan{"enospc", "", tally.changes}, Plan{"kill", "", tally.changes},
        Plan{"short", "write", tally.writes}}) {
    for (int k = 1; k <= plan.count; ++k) {
      const std::string fault = std::to_string(k) + ":" + plan.action;
      SCOPED_TRACE(fault + (*plan.ops != '\0' ? " of writes" : ""));
      ResetFiles(c.sandbox, c.before);
      std::map<std::string, std::string> env = {{"VGL_FAULT", fault}};
      if (*plan.ops != '\0') env["VGL_FAULT_OPS"] = plan.ops;
      ProgramResult r = RunProgram(c.program, {}, cwd, c.keys, env);
      ++tally.runs;
      Files after = ReadFiles(c.sandbox);
      if (std::string(plan.action) != "kill") {
        ExpectReported(r, c);
        EXPECT_TRUE(IsAState(after, c)) << Names(after);
        continue;
      }
      EXPECT_EQ(r.exit_code, 128 + 9) << r.err;
      Files kept = WithoutStrangers(after, c);
      EXPECT_TRUE(IsAState(kept, c)) << Names(after);
      // The next start clears what the killed run left behind.
      ProgramResult next = RunProgram(c.program, {}, cwd, c.rerun_keys);
      const bool done = !c.steps.empty() && kept == c.steps.back();
      EXPECT_EQ(next.exit_code, c.rerun_refuses_done && done ? 1 : 0)
          << next.err;
      Files cleared = ReadFiles(c.sandbox);
      if (c.rerun_changes) {
        EXPECT_EQ(WithoutStrangers(cleared, c), cleared) << Names(cleared);
      } else {
        EXPECT_EQ(cleared, kept) << Names(cleared);
      }
    }
  }
  return tally;
}

HeldProgramLock::HeldProgramLock(const std::string& dir, bool nightly) {
  char old_dir[4096];
  if (getcwd(old_dir, sizeof old_dir) == nullptr || chdir(dir.c_str()) != 0) {
    throw std::runtime_error("cannot change to " + dir);
  }
  taken_ = LockProgramDir(lock_, nightly, 0) == LockResult::kTaken;
  if (chdir(old_dir) != 0) throw std::runtime_error("cannot change back");
}

HeldProgramLock::~HeldProgramLock() { UnlockProgramDir(lock_); }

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
