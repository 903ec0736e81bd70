// Helpers shared by the tests, on a Windows host: temporary directories in
// the system's temporary folder, the read-only attribute for a mode without
// write bits, and running a built program with its standard streams on
// pipes. Other users are POSIX's: the tests that need them are built on
// POSIX hosts only.
#include <windows.h>

#include <cctype>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <thread>

#include "tests/test_support.h"

namespace fs = std::filesystem;

ScopedTempDir::ScopedTempDir() {
  // The process, the time and a count make the name: tests run side by
  // side in processes of their own (mingw's random_device is no seed).
  static unsigned count = 0;
  for (int attempt = 0; attempt < 100; ++attempt) {
    fs::path dir =
        fs::temp_directory_path() /
        ("vgltest." + std::to_string(GetCurrentProcessId()) + "." +
         std::to_string(GetTickCount()) + "." + std::to_string(count++));
    std::error_code ec;
    if (fs::create_directory(dir, ec)) {
      path_ = dir.string();
      return;
    }
  }
  throw std::runtime_error("no temporary directory could be made");
}

namespace {

// Removes path and everything under it, read-only files included. Each name
// found is joined to its directory as text. Joined as paths, the name of a
// folder a test made like a drive's ("C:", which wine lets it make) names
// the directory it is in: a walk with std::filesystem goes round in that
// directory, holding a handle at every turn, until the wine server has no
// handle left for any process, and then leaves it all behind.
void RemoveTree(const std::wstring& path) {
  DWORD attributes = GetFileAttributesW(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return;
  if (attributes & FILE_ATTRIBUTE_READONLY) {
    SetFileAttributesW(path.c_str(), attributes & ~static_cast<DWORD>(
                                                      FILE_ATTRIBUTE_READONLY));
  }
  if ((attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
    DeleteFileW(path.c_str());
    return;
  }
  WIN32_FIND_DATAW found;
  HANDLE h = FindFirstFileW((path + L"\\*").c_str(), &found);
  if (h != INVALID_HANDLE_VALUE) {
    do {
      const std::wstring name = found.cFileName;
      if (name != L"." && name != L"..") RemoveTree(path + L"\\" + name);
    } while (FindNextFileW(h, &found));
    FindClose(h);
  }
  RemoveDirectoryW(path.c_str());
}

}  // namespace

ScopedTempDir::~ScopedTempDir() { RemoveTree(fs::path(path_).wstring()); }

bool MakeDir(const std::string& path, unsigned /*mode*/) {
  std::error_code ec;
  return fs::create_directory(fs::path(path), ec);
}

bool SetMode(const std::string& path, unsigned mode) {
  DWORD attributes = GetFileAttributesA(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return false;
  if ((mode & 0222) == 0) {
    attributes |= FILE_ATTRIBUTE_READONLY;
  } else {
    attributes &= ~static_cast<DWORD>(FILE_ATTRIBUTE_READONLY);
  }
  return SetFileAttributesA(path.c_str(), attributes) != 0;
}

bool RunningAsRoot() { return false; }

bool BecomeNobody() { return false; }

void LimitFileSize(long /*bytes*/) {}

std::string BinDir() {
  char self[MAX_PATH];
  DWORD n = GetModuleFileNameA(nullptr, self, sizeof self);
  if (n == 0 || n >= sizeof self) return "bin";
  return fs::path(std::string(self, n)).parent_path().string();
}

bool PosixHostSemantics() { return false; }

long LargestChildMemoryKiB() { return -1; }

long LargestOwnMemoryKiB() { return -1; }

// The programs run under the same wine as the tests, natively as far as
// they can tell.
bool UnderEmulator() { return false; }

std::vector<std::string> EmulatedCommand(const std::vector<std::string>& argv) {
  return argv;  // the programs run under the same wine as the tests
}

namespace {

// One argument as the C runtime's command-line parser reads it back:
// quoted, with backslashes doubled before a quote.
std::string QuotedArgument(const std::string& arg) {
  std::string quoted = "\"";
  size_t backslashes = 0;
  for (char c : arg) {
    if (c == '\\') {
      ++backslashes;
      continue;
    }
    quoted.append(c == '"' ? 2 * backslashes + 1 : backslashes, '\\');
    backslashes = 0;
    quoted += c;
  }
  quoted.append(2 * backslashes, '\\');
  return quoted + "\"";
}

// This process's environment with env put over it (names compared without
// regard to case, as Windows does), as CreateProcess takes it.
std::string EnvironmentBlock(const std::map<std::string, std::string>& env) {
  auto upper = [](std::string name) {
    for (char& c : name) c = static_cast<char>(std::toupper(c));
    return name;
  };
  std::map<std::string, std::string> all;
  char* strings = GetEnvironmentStringsA();
  for (const char* at = strings; *at != '\0'; at += std::strlen(at) + 1) {
    std::string entry = at;
    size_t eq = entry.find('=', 1);  // "=C:=C:\..." starts with '='
    if (eq == std::string::npos) continue;
    all[upper(entry.substr(0, eq))] = entry;
  }
  FreeEnvironmentStringsA(strings);
  for (const auto& [name, value] : env) all[upper(name)] = name + "=" + value;
  std::string block;
  for (const auto& [name, entry] : all) block += entry + '\0';
  return block + '\0';
}

// All the bytes a pipe gives until its writer closes it.
void Drain(HANDLE pipe, std::string& sink) {
  char buf[4096];
  DWORD n = 0;
  while (ReadFile(pipe, buf, sizeof buf, &n, nullptr) && n > 0) {
    sink.append(buf, n);
  }
}

// One start of the program, as RunProgram's.
ProgramResult RunOnce(const std::string& program,
                      const std::vector<std::string>& args,
                      const std::string& cwd, const std::string& input,
                      const std::map<std::string, std::string>& env,
                      int timeout_seconds) {
  fs::path exe = fs::path(program).make_preferred();
  if (!exe.has_extension()) exe += ".exe";
  std::string command = QuotedArgument(exe.string());
  for (const std::string& arg : args) command += " " + QuotedArgument(arg);

  SECURITY_ATTRIBUTES inherit = {sizeof inherit, nullptr, TRUE};
  HANDLE in_read, in_write, out_read, out_write, err_read, err_write;
  if (!CreatePipe(&in_read, &in_write, &inherit, 0) ||
      !CreatePipe(&out_read, &out_write, &inherit, 0) ||
      !CreatePipe(&err_read, &err_write, &inherit, 0)) {
    throw std::runtime_error("CreatePipe failed");
  }
  for (HANDLE mine : {in_write, out_read, err_read}) {
    SetHandleInformation(mine, HANDLE_FLAG_INHERIT, 0);
  }
  STARTUPINFOA startup = {};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = in_read;
  startup.hStdOutput = out_write;
  startup.hStdError = err_write;
  PROCESS_INFORMATION process = {};
  std::string block = EnvironmentBlock(env);
  const std::string dir = fs::path(cwd).make_preferred().string();
  // Wine now and then fails to make a process when many start at once
  // (ERROR_INTERNAL_ERROR, "failed to map the shared user data"); nothing
  // has run then, so the start is tried again.
  bool started = false;
  for (int attempt = 0; attempt < 5 && !started; ++attempt) {
    if (attempt > 0) Sleep(100 * attempt);
    started =
        CreateProcessA(exe.string().c_str(), command.data(), nullptr, nullptr,
                       TRUE, 0, block.data(), dir.c_str(), &startup, &process);
  }
  for (HANDLE childs : {in_read, out_write, err_write}) CloseHandle(childs);
  ProgramResult result;
  if (!started) {
    for (HANDLE mine : {in_write, out_read, err_read}) CloseHandle(mine);
    result.err = "CreateProcess failed for " + exe.string() + " in " + dir +
                 ": error " + std::to_string(GetLastError()) + "\n";
    result.exit_code = 127;
    return result;
  }
  std::thread feed([&] {
    DWORD n = 0;
    if (!input.empty()) {
      WriteFile(in_write, input.data(), static_cast<DWORD>(input.size()), &n,
                nullptr);
    }
    CloseHandle(in_write);
  });
  std::thread out([&] { Drain(out_read, result.out); });
  std::thread err([&] { Drain(err_read, result.err); });
  const bool ended =
      WaitForSingleObject(process.hProcess, timeout_seconds * 1000) ==
      WAIT_OBJECT_0;
  if (!ended) TerminateProcess(process.hProcess, 1);
  WaitForSingleObject(process.hProcess, INFINITE);
  feed.join();
  out.join();
  err.join();
  DWORD code = 0;
  GetExitCodeProcess(process.hProcess, &code);
  CloseHandle(process.hProcess);
  CloseHandle(process.hThread);
  CloseHandle(out_read);
  CloseHandle(err_read);
  result.out = WithLfLines(result.out);
  result.err = WithLfLines(result.err);
  result.exit_code = ended ? static_cast<int>(code) : -1;
  return result;
}

}  // namespace

ProgramResult RunProgram(const std::string& program,
                         const std::vector<std::string>& args,
                         const std::string& cwd, const std::string& input,
                         const std::map<std::string, std::string>& env,
                         int timeout_seconds) {
  // Under load wine now and then cannot load a new process's system DLLs
  // ("could not load kernel32.dll, status c000011f"): the process ends with
  // one of these before the program's first line ran (it is static and
  // needs no other DLL), so it is started again.
  constexpr int kDllNotFound = static_cast<int>(0xC0000135);
  constexpr int kDllInitFailed = static_cast<int>(0xC0000142);
  constexpr int kTooManyOpenedFiles = static_cast<int>(0xC000011F);
  ProgramResult result;
  for (int attempt = 0; attempt < 5; ++attempt) {
    result = RunOnce(program, args, cwd, input, env, timeout_seconds);
    if (result.exit_code != kDllNotFound &&
        result.exit_code != kDllInitFailed &&
        result.exit_code != kTooManyOpenedFiles) {
      break;
    }
  }
  return result;
}

// Windows has no user nobody: the tests of modes skip there.
ProgramResult RunProgramAsNobody(const std::string& program,
                                 const std::string& /*dir*/,
                                 const std::string& cwd,
                                 const std::string& input) {
  return RunProgram(program, {}, cwd, input);
}
