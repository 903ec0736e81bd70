// Helpers shared by the tests: a temporary directory removed afterwards, a
// current directory for the length of a scope, whole-file bytes, the host's
// file modes and users, and running a built program with keys on its
// standard input and its output captured. Unit tests beside the code reach
// the host through these, never through its headers.
#pragma once

#include <map>
#include <string>
#include <vector>

// A fresh directory under /tmp, removed with everything in it at the end of
// the scope.
class ScopedTempDir {
 public:
  ScopedTempDir();
  ~ScopedTempDir();
  ScopedTempDir(const ScopedTempDir&) = delete;
  ScopedTempDir& operator=(const ScopedTempDir&) = delete;
  const std::string& path() const { return path_; }
  // path() + "/" + name
  std::string File(const std::string& name) const;

 private:
  std::string path_;
};

// Makes dir the current directory until the end of the scope.
class ScopedCurrentDir {
 public:
  explicit ScopedCurrentDir(const std::string& dir);
  ~ScopedCurrentDir();
  ScopedCurrentDir(const ScopedCurrentDir&) = delete;
  ScopedCurrentDir& operator=(const ScopedCurrentDir&) = delete;

 private:
  std::string old_;
};

// Whole-file bytes; ReadBytes of a missing file gives "" and sets *exists.
void WriteBytes(const std::string& path, const std::string& bytes);
std::string ReadBytes(const std::string& path, bool* exists = nullptr);
bool PathExists(const std::string& path);

// The names in a directory, sorted.
std::vector<std::string> Listing(const std::string& dir);

// The host's calls, true when they succeed: a new directory, the
// permission bits of a file or directory, a file taken away.
bool MakeDir(const std::string& path, unsigned mode = 0777);
bool SetMode(const std::string& path, unsigned mode);
bool RemoveFile(const std::string& path);

// Root passes every permission test, so tests of modes need another user.
bool RunningAsRoot();
// Makes the process the user nobody when it runs as root (in a death-test
// child, so permission bits count); true when that worked or was not needed.
bool BecomeNobody();
// Writes past bytes in a file fail from now on with "file too large" (the
// signal that would end the process is ignored). For a death-test child.
void LimitFileSize(long bytes);

// Lines joined with CR LF, each line ended: DosLines({"a","b"}) ==
// "a\r\nb\r\n".
std::string DosLines(const std::vector<std::string>& lines);

struct ProgramResult {
  int exit_code = -1;  // exit status, or 128 + signal number
  std::string out;     // standard output
  std::string err;     // standard error
};

// Text with every CR LF made LF: what RunProgram gives of a Windows
// program's output, so that a test holds one text for both hosts.
std::string WithLfLines(const std::string& text);

// Runs program (with args) in directory cwd, standard input fed from input
// (then closed), extra environment variables added. Standard output is a
// pipe, so the program writes plain text; on Windows its CR LF line ends
// come back as LF, so that a test holds one text for both hosts. Gives up
// after timeout_seconds (the result then has exit_code -1).
ProgramResult RunProgram(const std::string& program,
                         const std::vector<std::string>& args,
                         const std::string& cwd, const std::string& input,
                         const std::map<std::string, std::string>& env = {},
                         int timeout_seconds = 20);

// The largest resident memory, in KiB, that a program RunProgram ran so far
// (of this process's children that have ended) took, and that this process
// took; -1 where the host cannot tell. A child's counts this process's
// pages it was forked with, up to its exec.
long LargestChildMemoryKiB();
long LargestOwnMemoryKiB();

// RunProgram for a test of file modes. Root passes every permission test,
// so a test run as root hands dir, and everything in it, to the user nobody
// and runs the program as nobody: the modes the test set then hold. The
// build may lie where nobody cannot reach it, so nobody runs a copy of the
// program. As any other user it is RunProgram.
ProgramResult RunProgramAsNobody(const std::string& program,
                                 const std::string& dir, const std::string& cwd,
                                 const std::string& input);

// Whether the host has what some tests rely on: POSIX file modes and other
// users, names that differ only in case, DOS drive paths that are relative
// directories here ("C:\LORD" under a directory named "C:"), and death
// tests whose child shares the parent's files (fork). Windows has none of
// these: such tests skip there, saying why.
bool PosixHostSemantics();
#define SKIP_UNLESS_POSIX_HOST(why) \
  if (!PosixHostSemantics()) GTEST_SKIP() << (why)

// Directory of the built programs (the bin/ beside the test executables).
std::string BinDir();

// A command with the build's emulator put before each built program in it:
// a cross build's programs are another processor's, and the host starts
// them only under qemu-user ({"env", "LD_PRELOAD=L", "FAKETIME=T", "vigilorn"}
// becomes {"env", "LD_PRELOAD=L", "FAKETIME=T", "qemu-arm", "-U",
// "LD_PRELOAD", "vigilorn"}).
// Elsewhere the command as it is.
std::vector<std::string> EmulatedCommand(const std::vector<std::string>& argv);

// Whether the built programs run under an emulator (a cross build's tests
// under qemu-user), where every start of a program is slow.
bool UnderEmulator();
// POSIX hosts: replaces the process with the command (through
// EmulatedCommand); returns only when that fails.
void ExecCommand(const std::vector<std::string>& argv);
