// Helpers for the editor's tests.
#include "tests/editor_support.h"

#include <stdexcept>

#include "editor/edit_warn_list.h"
#include "editor/editor_screens.h"
#include "tests/seams.h"
#include "tests/test_support.h"

// Builds warning entries for the editor's tests, runs the editor in a directory under a console
// recording, and cuts that recording into screens. The banner marks where a screen starts: its
// bytes are recorded by drawing it once, then searched for in the editor's output.
// LinesAfterBanner hands the piece between two banners to SplitLines.
TestEntry Shown(const std::string& name) {
  TestEntry entry;
  entry.name = name;
  entry.real_name = name + " Real";
  return entry;
}

TestEntry NamedX() {
  TestEntry entry = Shown("X");
  entry.real_name = "Gone Player";
  return entry;
}

TestEntry Idle(const std::string& name) {
  TestEntry entry = Shown(name);
  entry.days_left = 8;
  return entry;
}

std::string ListBytes(const std::vector<TestEntry>& entries) {
  std::string bytes;
  for (const TestEntry& entry : entries) {
    bytes += EntryBytes(entry, EntryPattern());
  }
  return bytes;
}

namespace {

std::string BannerBytes() {
  ConRecording banner;
  ScopedConsoleRecording recording(&banner);
  ShowEditorBanner();
  return banner.text;
}

std::vector<size_t> BannerStarts(const std::string& text) {
  static const std::string banner = BannerBytes();
  std::vector<size_t> starts;
  for (size_t at = text.find(banner); at != std::string::npos;
       at = text.find(banner, at + banner.size())) {
    starts.push_back(at);
  }
  return starts;
}

}  // namespace

int BannerCount(const ConRecording& recording) {
  return static_cast<int>(BannerStarts(recording.text).size());
}

std::vector<ColourLine> LinesAfterBanner(const ConRecording& recording, int n) {
  static const size_t banner_size = BannerBytes().size();
  std::vector<size_t> starts = BannerStarts(recording.text);
  // The cast keeps the comparison signed; against a size_t, n = -1 would turn huge and throw.
  if (n >= static_cast<int>(starts.size())) {
    throw std::out_of_range("fewer banners than asked for");
  }
  size_t begin = n < 0 ? 0 : starts[n] + banner_size;
  // For n = -1 this is the first banner's start, or the whole text when there is none.
  size_t end = n + 1 < static_cast<int>(starts.size()) ? starts[n + 1]
                                                       : recording.text.size();
  // Both strings are cut by the same range so each byte keeps its own attribute.
  return SplitLines(recording.text.substr(begin, end - begin),
                    recording.attrs.substr(begin, end - begin));
}

ConRecording RunEditor(const std::string& dir, const std::string& keys) {
  // EditWarningList takes no path, so the directory must be current before it runs.
  ScopedCurrentDir in_dir(dir);
  ConRecording recording;
  recording.keys = keys;
  ScopedConsoleRecording recorded(&recording);
  EditWarningList();
  return recording;
}
