// The scratch directory, the quiet console and the input split of the fuzz
// targets.
#include "fuzz/fuzz_support.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/errors.h"
#include "platform/terminal.h"

namespace fs = std::filesystem;

namespace {

// Empty means there is no directory to remove, so a second RemoveScratchDir does nothing.
std::string scratch_dir;

void RemoveScratchDir() {
  if (scratch_dir.empty()) return;
  std::error_code ignored;
  // The process steps out first, as some systems refuse to remove a current directory. Errors go
  // to ignored because an exception leaving an exit handler would end the program through
  // std::terminate.
  fs::current_path(fs::temp_directory_path(ignored), ignored);
  fs::remove_all(scratch_dir, ignored);
  scratch_dir.clear();
}

}  // namespace

void FreshScratchDir() {
  if (scratch_dir.empty()) {
    std::string pattern =
        (fs::temp_directory_path() / "vgl-fuzz-XXXXXX").string();
    // mkdtemp writes the name it chose over the X's, so pattern has to be writable.
    if (mkdtemp(pattern.data()) == nullptr) {
      std::perror("mkdtemp");
      std::abort();
    }
    scratch_dir = pattern;
    std::atexit(RemoveScratchDir);
  }
  // This must come before the loop, which empties whatever directory is current. If it fails it
  // throws, and nothing is removed.
  fs::current_path(scratch_dir);
  for (const fs::directory_entry& entry : fs::directory_iterator(".")) {
    fs::remove_all(entry.path());
  }
}

bool WriteHostFile(const std::string& path, std::string_view bytes) {
  fs::path host(path);
  std::error_code error;
  if (host.has_parent_path()) fs::create_directories(host.parent_path(), error);
  if (error) return false;
  std::ofstream out(host, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // The flush brings out a write error still held back by the buffer; a file that did not open
  // gives false here too.
  return static_cast<bool>(out.flush());
}

std::string ReadHostFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in),
                     std::istreambuf_iterator<char>());
}

bool HostFileExists(const std::string& path) {
  std::error_code ignored;
  return fs::exists(path, ignored);
}

void QuietConsole() {
  // Static, so the recording outlives this call while the console writes to it.
  static ConRecording recording;
  recording = ConRecording{};
  ConRecordTo(&recording);
}

std::vector<std::string> SplitInput(const uint8_t* data, size_t size,
                                    size_t parts) {
  std::vector<std::string> result(parts);
  const char* at = reinterpret_cast<const char*>(data);
  const char* end = at + size;
  // With 3 parts, the bytes 2, 0, 'a', 'b', 5, 0, 'c' give "ab", "c" and "": the length 5 is cut
  // to the one byte left. parts must be at least 1.
  for (size_t i = 0; i + 1 < parts && at < end; ++i) {
    size_t length = static_cast<uint8_t>(*at++);
    if (at < end)
      length |= static_cast<size_t>(static_cast<uint8_t>(*at++)) << 8;
    length = std::min(length, static_cast<size_t>(end - at));
    result[i].assign(at, length);
    at += length;
  }
  if (at < end) result[parts - 1].assign(at, end);
  return result;
}

void FuzzFailure(const char* file, int line, const char* what) {
  std::fprintf(stderr, "%s:%d: check failed: %s\n", file, line, what);
  // abort() runs no exit handlers, so the directory is removed by hand.
  RemoveScratchDir();  // the input libFuzzer saves makes it again
  std::abort();
}

bool StoppedAsAProgramStops(const std::function<void()>& work) {
  try {
    work();
    return false;
  } catch (const ProgramStop& stop) {
    FUZZ_CHECK(stop.exit_code != 0);
    return true;
  }
}
