// Helpers shared by the tests, on a Windows host: temporary directories in
// the system's temporary folder and the read-only attribute for a mode
// without write bits. Users and running built programs are POSIX's: the
// tests that need them are built on POSIX hosts only.
#include <windows.h>

#include <filesystem>
#include <stdexcept>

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

std::vector<std::string> EmulatedCommand(const std::vector<std::string>& argv) {
  return argv;  // the programs run under the same wine as the tests
}
