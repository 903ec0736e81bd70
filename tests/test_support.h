// Helpers shared by the tests: a temporary directory removed afterwards,
// whole-file bytes, and running a built program with keys on its standard
// input and its output captured.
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

// Whole-file bytes; ReadBytes of a missing file gives "" and sets *exists.
void WriteBytes(const std::string& path, const std::string& bytes);
std::string ReadBytes(const std::string& path, bool* exists = nullptr);
bool PathExists(const std::string& path);

// Lines joined with CR LF, each line ended: DosLines({"a","b"}) ==
// "a\r\nb\r\n".
std::string DosLines(const std::vector<std::string>& lines);

struct ProgramResult {
  int exit_code = -1;  // exit status, or 128 + signal number
  std::string out;     // standard output
  std::string err;     // standard error
};

// Runs program (with args) in directory cwd, standard input fed from input
// (then closed), extra environment variables added. Standard output is a
// pipe, so the program writes plain text. Gives up after timeout_seconds
// (the result then has exit_code -1).
ProgramResult RunProgram(const std::string& program,
                         const std::vector<std::string>& args,
                         const std::string& cwd, const std::string& input,
                         const std::map<std::string, std::string>& env = {},
                         int timeout_seconds = 20);

// RunProgram for a test of file modes. Root passes every permission test,
// so a test run as root hands dir, and everything in it, to the user nobody
// and runs the program as nobody: the modes the test set then hold. The
// build may lie where nobody cannot reach it, so nobody runs a copy of the
// program. As any other user it is RunProgram.
ProgramResult RunProgramAsNobody(const std::string& program,
                                 const std::string& dir, const std::string& cwd,
                                 const std::string& input);

// Directory of the built programs (the bin/ beside the test executables).
std::string BinDir();
