// Helpers for the editor's tests.
#include "editor/editor_test_support.h"

#include <unistd.h>

#include <stdexcept>

#include "editor/edit_warn_list.h"
#include "editor/editor_screens.h"

// Builds warning lists as raw bytes, runs the editor on scripted keys while its console output is
// recorded, and cuts that recording into screens. The banner is the separator: its text is
// rendered once by the real drawing code and then searched for, so a change to the lettering needs
// no change here. Text and attributes run in parallel, one attribute per character, and must be
// cut at the same positions.
std::string EntryBytes(const TestEntry& entry) {
  std::string bytes(kWarnEntrySize, '\0');
  // A non-zero filler makes changes to unused bytes visible. With the name "Bob", bytes 0 to 3
  // hold the length and letters, while byte 4 keeps 28.
  for (int i = 0; i < kWarnEntrySize; ++i) bytes[i] = static_cast<char>(i * 7);
  auto put_text = [&](int offset, const std::string& text) {
    bytes[offset] = static_cast<char>(text.size());
    bytes.replace(offset + 1, text.size(), text);
  };
  // Low byte first, in two's complement: -3 is stored as FD FF.
  auto put16 = [&](int offset, int16_t value) {
    bytes[offset] = static_cast<char>(value & 0xFF);
    bytes[offset + 1] = static_cast<char>((value >> 8) & 0xFF);
  };
  put_text(0, entry.name);
  put16(256, entry.days_left);
  put16(258, entry.day_stamp);
  bytes[260] = static_cast<char>(entry.tried_dragon);
  bytes[261] = static_cast<char>(entry.grace_given);
  put_text(262, entry.real_name);
  return bytes;
}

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
  for (const TestEntry& entry : entries) bytes += EntryBytes(entry);
  return bytes;
}

namespace {

// Draws into a recording of its own and then puts the previous one back, so a recording in
// progress gains no extra banner.
std::string BannerBytes() {
  ConRecording banner;
  ConRecording* previous = ConCurrentRecording();
  ConRecordTo(&banner);
  ShowEditorBanner();
  ConRecordTo(previous);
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

void PrintTo(const ColourLine& line, std::ostream* out) {
  *out << "{\"" << line.text << "\", \"" << line.colours << "\"}";
}

std::vector<ColourLine> SplitLines(const std::string& text,
                                   const std::string& attrs) {
  std::vector<ColourLine> lines(1);
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
      lines.emplace_back();
      ++i;
      continue;
    }
    auto attr = static_cast<uint8_t>(attrs[i]);
    lines.back().text += text[i];
    // One hex digit per character, so 12 gives C; an attribute of 16 or more, which has a
    // background or blink bit, gives '?'.
    lines.back().colours += attr < 16 ? "0123456789ABCDEF"[attr] : '?';
  }
  // Text ending in CR LF leaves an empty last line, which is dropped; blank lines before it stay.
  // Empty text gives no lines at all.
  if (lines.back().text.empty()) lines.pop_back();
  return lines;
}

std::vector<ColourLine> LinesAfterBanner(const ConRecording& recording, int n) {
  static const size_t banner_size = BannerBytes().size();
  std::vector<size_t> starts = BannerStarts(recording.text);
  // The cast keeps the comparison signed, so -1 passes and selects what precedes the first banner,
  // or the whole recording if there is none.
  if (n >= static_cast<int>(starts.size())) {
    throw std::out_of_range("fewer banners than asked for");
  }
  size_t begin = n < 0 ? 0 : starts[n] + banner_size;
  size_t end = n + 1 < static_cast<int>(starts.size()) ? starts[n + 1]
                                                       : recording.text.size();
  return SplitLines(recording.text.substr(begin, end - begin),
                    recording.attrs.substr(begin, end - begin));
}

std::vector<std::string> Texts(const std::vector<ColourLine>& lines) {
  std::vector<std::string> texts;
  for (const ColourLine& line : lines) texts.push_back(line.text);
  return texts;
}

// EditWarningList takes no path, so the directory is made current for the run. This affects the
// whole process.
ConRecording RunEditor(const std::string& dir, const std::string& keys) {
  char old_dir[4096];
  if (getcwd(old_dir, sizeof old_dir) == nullptr || chdir(dir.c_str()) != 0) {
    throw std::runtime_error("cannot change to " + dir);
  }
  ConRecording recording;
  recording.keys = keys;
  ConRecordTo(&recording);
  EditWarningList();
  ConRecordTo(nullptr);
  if (chdir(old_dir) != 0) throw std::runtime_error("cannot change back");
  return recording;
}
