// Shared by the programs' fault and lock tests: the programs built with the
// tests' fault points, a sandbox's files as one value, a run of a program's
// main path with a fault at every one of its changes in turn, and the
// Vigilorn lock held as another program holds it.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/lock.h"

// A test build of a program: the same program, linked with the fault points
// that VGL_FAULT drives. They lie in test-bin/ beside bin/, apart from the
// programs a sysop runs.
std::string FaultProgram(const std::string& name);

// Every file under a directory, by its path below it, with its bytes.
using Files = std::map<std::string, std::string>;
Files ReadFiles(const std::string& dir);
// Empties dir (made when missing) and writes files into it, making the
// directories on their way.
void ResetFiles(const std::string& dir, const Files& files);

// One main path of a program, run in a sandbox of files.
struct FaultCase {
  std::string program;         // a FaultProgram
  std::string sandbox;         // a directory the runs may empty and refill
  std::string cwd;             // below sandbox, where the program runs
  std::string keys;            // the main path's keys
  std::string rerun_keys;      // keys of a start that changes nothing
  bool rerun_changes = false;  // the program cannot start without changing
  // A start after the last step refuses the finished files with exit 1 (a
  // converter given what it already converted).
  bool rerun_refuses_done = false;
  Files before;  // the sandbox's files at the start
  // The files after each change an undisturbed run makes, in order; the
  // last is what the run leaves.
  std::vector<Files> steps;
  // The names a failure report may give: "Runtime error N at ROUTINE
  // (NAME)."
  std::vector<std::string> reported_files;
};

// What RunEveryFault tried.
struct FaultTally {
  int changes = 0;  // fault points of the undisturbed run
  int writes = 0;   // of them, writes
  int runs = 0;     // disturbed runs
};

// Runs the main path once undisturbed and counts its changes; then, on a
// fresh sandbox each time, with every change failing (ENOSPC), with the
// program killed at every change, and with every write coming up short. It
// checks, with gtest's EXPECTs, that the sandbox always holds exactly the
// files before the run or after one of its steps (no torn file, no
// temporary left), that a failure is reported as the run-time error naming
// one of reported_files with its number as exit code, and that after a kill
// the next start clears what the killed run left.
FaultTally RunEveryFault(const FaultCase& c);

// The Vigilorn lock on dir, taken in this process as another Vigilorn
// program (or, with nightly, the nightly run) takes it, and held while the
// value lives.
class HeldProgramLock {
 public:
  HeldProgramLock(const std::string& dir, bool nightly);
  ~HeldProgramLock();
  HeldProgramLock(const HeldProgramLock&) = delete;
  HeldProgramLock& operator=(const HeldProgramLock&) = delete;
  bool taken() const { return taken_; }

 private:
  ProgramLock lock_;
  bool taken_ = false;
};

// What a program that finds the lock held writes on standard error after
// its name and ": ", for the holder of HeldProgramLock(dir, nightly).
std::string LockRefusal(bool nightly);
// What the interactive programs show for it on standard output.
std::string LockRefusalScreen(bool nightly);
