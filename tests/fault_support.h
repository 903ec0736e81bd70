// Shared by the programs' fault and lock tests: the programs built with the
// tests' fault points, the one sweep that runs a program with a fault at
// every point in turn and hands each run to the test's oracle, a sandbox's
// files as one value, and the Vigilorn lock held as another program holds
// it.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/lock.h"
#include "tests/test_support.h"

// A test build of a program: the same program, linked with the fault points
// that VGL_FAULT drives. They lie in test-bin/ beside bin/, apart from the
// programs a sysop runs.
std::string FaultProgram(const std::string& name);

// Whether the sweeps cut the power (K:power, every file losing what it had
// not synced): the file layer's primitives keep what each file held at its
// last sync, on both hosts.
inline constexpr bool kPowerCutFaults = true;
// Whether the program sweeps also fail reads and opens (VGL_FAULT_OPS=read,
// open), on both hosts. A failed look may change what a program does (a
// MAINT.BAT that cannot be read is told in the run log, the news written
// all the same), but never what the oracles hold it to: the files whole,
// nothing lost or repeated, and a run that ends with exit code 0 did its
// job or told what it did not.
inline constexpr bool kReadOpenFaults = true;

// Whether this is the plain build on its own host: not sanitized, not
// under an emulator, not the Windows build under wine. The widest sweeps run
// there only; the others try fewer of their points.
bool PlainBuild();

// The exit code of a run killed at a fault point: SIGKILL's on POSIX; on
// Windows the fault point ends the process with the same number.
inline constexpr int kKilledAtFault = 128 + 9;

// How a sweep strikes: action (enospc, eio, short, kill, power, power=NAME)
// at the K-th of the points that ops counts (VGL_FAULT_OPS; "" counts
// every kind), for K from first to the number an undisturbed run counts,
// every stride-th. With every_cut, a power cut at K is tried in each of
// its states (PowerCutStates), not only the one that loses every write not
// synced.
struct FaultKind {
  std::string action;
  std::string ops = "";
  int first = 1;
  int stride = 1;
  bool every_cut = false;
};

// A write or truncate not synced when the power was cut, as the test
// builds list it (VGL_POWER_WRITES).
struct UnsyncedChange {
  int index = 0;     // from 1, in the order made
  std::string kind;  // append, write or truncate
  long long offset = 0;
  long long size = 0;
  std::string path;
};
std::vector<UnsyncedChange> ReadUnsyncedChanges(const std::string& listing);

// The states a power cut may leave of the changes not synced, besides
// every one lost: each one alone lost, each one alone kept, each append
// alone kept as zeros of its size, and kRandomCuts subsets of them chosen
// by seeds, as actions for VGL_FAULT.
inline constexpr int kRandomCuts = 3;
std::vector<std::string> PowerCutStates(
    const std::vector<UnsyncedChange>& changes);

// One run of a sweep: the K-th point of its kind.
struct FaultShot {
  FaultKind kind;
  int k = 0;
  std::string Fault() const { return std::to_string(k) + ":" + kind.action; }
  // "3:kill", "5:short of writes", for a failure's trace.
  std::string Name() const;
  bool Is(const char* action) const { return kind.action == action; }
};

// The environment a run gets, added to the test's own.
using Env = std::map<std::string, std::string>;

// What a sweep tried.
struct FaultTally {
  std::map<std::string, int> points;  // by ops: the undisturbed run's count
  int runs = 0;                       // runs with a fault
  int Points(const std::string& ops = "") const {
    auto at = points.find(ops);
    return at == points.end() ? 0 : at->second;
  }
};

// The one sweep of the fault tests. run(env) starts the program on fresh
// files with env added to its environment and gives its result. First, for
// each kind's ops, one undisturbed run counts the points (VGL_FAULT_COUNT);
// it must end with exit code 0, and undisturbed, when given, checks what it
// left. Then every kind strikes at each of its points in turn, one run
// apiece, and oracle checks the run and the files it left (with gtest's
// EXPECTs; it may run the program again). The oracle's failures are traced
// with the point's name, and the sweep ends at the first point that failed
// (the points after it mostly tell the same). At the end it prints what it
// tried, under the test's name and label.
using FaultRun = std::function<ProgramResult(const Env& env)>;
using FaultOracle =
    std::function<void(const FaultShot& shot, const ProgramResult& r)>;
FaultTally SweepFaults(
    const FaultRun& run, const std::vector<FaultKind>& kinds,
    const FaultOracle& oracle,
    const std::function<void(const ProgramResult& r)>& undisturbed = nullptr,
    const std::string& label = "");

// Every read and every open failing (eio), where the fault builds have
// those points (kReadOpenFaults); none elsewhere.
std::vector<FaultKind> ReadOpenFaults();

// Every file under a directory, by its path below it, with its bytes.
using Files = std::map<std::string, std::string>;
Files ReadFiles(const std::string& dir);
// Empties dir (made when missing) and writes files into it, making the
// directories on their way.
void ResetFiles(const std::string& dir, const Files& files);

// A program's work as its main hands it to RunToEnd, given the options
// StartProgram would give it (vgledit's "--list").
using ProgramWork = std::function<int(const std::vector<std::string>& options)>;

// One main path of a program, run in a sandbox of files.
struct FaultCase {
  std::string program;  // a FaultProgram
  // The program's work, for runs in this process (RunInProcess, named as
  // program), and the options given to it or to program.
  ProgramWork work;
  std::vector<std::string> options;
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

// The sweep of a main path (SweepFaults with every kind of fault: a full
// disk, a kill, a short write, a power cut, a failed read and open; on a
// fresh sandbox each time), with the oracle of a path of steps: the
// sandbox always holds exactly the files before the run or after one of
// its steps (no torn file, no temporary left), a failure is reported as
// the run-time error naming one of reported_files with its number as exit
// code, and after a kill the next start clears what the killed run left.
// Each run, and the start after a kill, is the case's work in this process
// (RunInProcess), or for a case without work its program as a process.
// label tells the case in what the sweep prints.
FaultTally RunEveryFault(const FaultCase& c, const std::string& label);

// The same oracle for kills alone, at the first point and every stride-th
// after it, each run the case's program (its fault build) as a process of
// its own: what only a process shows, where nothing unwinds, the host
// drops the lock and the buffers of standard output and error are lost.
FaultTally RunKillsAsProcesses(const FaultCase& c, int stride,
                               const std::string& label);

// A program's work (what its main hands RunToEnd) run in this process as
// the fault builds run as processes: on an in-memory host (MemoryHost)
// that holds, for the run, every file and directory under dirs (real
// directories; what the run leaves there is written back to them after
// it), in the current directory cwd (a real one, for the program lock),
// with env set for the run and standard output and error captured. The
// run starts as a new process does (StartAsNewProcess) with program_name
// as its name in problem lines. A kill or a power cut at a fault point
// ends it with kKilledAtFault and the files as the stop left them (after a
// power cut, what the cut kept of their bytes, and each directory's
// entries as of its last sync: a name made, renamed or removed since then
// is as it was): nothing the unwinding does reaches them.
// Otherwise its exit code is what the work gave, after the process's end
// in the fault builds (FaultsEndRun: LORD's last writes, VGL_FAULT_COUNT).
// Standard input is a file of input (then its end), which the console
// takes as it takes a pipe; on Windows CR LF comes back as LF in what was
// captured, as RunProgram gives it.
ProgramResult RunInProcess(const char* program_name,
                           const std::function<int()>& work,
                           const std::string& cwd,
                           const std::vector<std::string>& dirs, const Env& env,
                           const std::string& input = "");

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
  // Lets the lock go before the value ends: on Windows the lock is a file
  // in dir, gone once let go, so a test compares dir's files after this.
  void Release();

 private:
  ProgramLock lock_;
  bool taken_ = false;
};

// What a program that finds the lock held writes on standard error after
// its name and ": ", for the holder of HeldProgramLock(dir, nightly).
std::string LockRefusal(bool nightly);
// What the interactive programs show for it on standard output.
std::string LockRefusalScreen(bool nightly);
