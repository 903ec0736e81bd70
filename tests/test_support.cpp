// Helpers shared by the tests, the part every host has: temporary
// directories, whole-file bytes, directory listings, DOS lines. What touches
// the host (modes, users, running programs) is in test_support_<host>.cpp.
#include "tests/test_support.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace fs = std::filesystem;

// Helpers for files, directories and line ends, built on std::filesystem and binary streams so CR
// and LF bytes pass unchanged. Existence tests and removals take an error_code, so a failure comes
// back as false. Writing, listing and entering a directory throw instead, which ends the test at
// the cause.
bool PathExists(const std::string& path) {
  std::error_code ec;
  return fs::exists(fs::path(path), ec);
}

bool RemoveFile(const std::string& path) {
  std::error_code ec;
  return fs::remove(fs::path(path), ec);
}

std::string ScopedTempDir::File(const std::string& name) const {
  return path_ + "/" + name;
}

// The old path is saved before the change; if dir cannot be entered, the throw leaves the current
// directory as it was.
ScopedCurrentDir::ScopedCurrentDir(const std::string& dir)
    : old_(fs::current_path().string()) {
  fs::current_path(dir);
}

ScopedCurrentDir::~ScopedCurrentDir() {
  std::error_code ec;
  fs::current_path(old_, ec);
}

void WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) throw std::runtime_error("cannot write " + path);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string ReadBytes(const std::string& path, bool* exists) {
  std::ifstream in(path, std::ios::binary);
  // Tells a missing file from an empty one, since both return "".
  if (exists != nullptr) *exists = static_cast<bool>(in);
  if (!in) return "";
  std::ostringstream all;
  all << in.rdbuf();
  return all.str();
}

std::vector<std::string> Listing(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) {
    names.push_back(e.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

std::string WithLfLines(const std::string& text) {
  std::string lf;
  for (size_t i = 0; i < text.size(); ++i) {
    // Drops a CR only directly before LF: "a\r\r\nb" becomes "a\r\nb", and a CR at the end stays.
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
      continue;
    }
    lf += text[i];
  }
  return lf;
}

std::string DosLines(const std::vector<std::string>& lines) {
  std::string text;
  for (const auto& line : lines) text += line + "\r\n";
  return text;
}
