// Shared by the editor's tests: warning entries built field by field, a
// warning list written into a directory, and the editor run there on
// scripted keys with every byte it shows recorded.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "lib/warn_entry.h"
#include "platform/terminal.h"

struct TestEntry {
  std::string name = "Bob";
  std::string real_name = "Robert Smith";
  int16_t days_left = 5;
  int16_t day_stamp = 1234;
  uint8_t tried_dragon = 0;
  uint8_t grace_given = 0;
};

// The entry's 518 bytes. The bytes behind each text are filled with a
// pattern, so a test sees whether they are kept.
std::string EntryBytes(const TestEntry& entry);

// A shown entry named name, and the two kinds of hidden one.
TestEntry Shown(const std::string& name);
TestEntry NamedX();
TestEntry Idle(const std::string& name);  // DaysLeft 8

std::string ListBytes(const std::vector<TestEntry>& entries);

// One displayed line: its bytes, and for each byte its colour as a hex digit
// ("F" white on black); a byte on another background shows as '?'.
struct ColourLine {
  std::string text;
  std::string colours;
  bool operator==(const ColourLine&) const = default;
};
void PrintTo(const ColourLine& line, std::ostream* out);

// Recorded bytes and their attributes cut into lines at each CR LF; a last
// line without its end counts when it is not empty.
std::vector<ColourLine> SplitLines(const std::string& text,
                                   const std::string& attrs);

// The lines of the recorded output after the n-th banner (0-based; -1 for
// the output before the first one), up to the next banner or the end, with
// the line ends taken out.
std::vector<ColourLine> LinesAfterBanner(const ConRecording& recording, int n);
// Banners drawn in the whole recording.
int BannerCount(const ConRecording& recording);
// The lines of text, without colours.
std::vector<std::string> Texts(const std::vector<ColourLine>& lines);

// Runs the editor in dir (chdir there and back) on keys; returns the
// recording. Keys must end the editor: running out ends the test program.
ConRecording RunEditor(const std::string& dir, const std::string& keys);
