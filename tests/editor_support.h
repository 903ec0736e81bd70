// Shared by the editor's tests: warning entries whose bytes behind the texts
// are a pattern, a warning list written into a directory, and the editor run
// there on scripted keys with every byte it shows recorded.
#pragma once

#include <string>
#include <vector>

#include "platform/terminal.h"
#include "tests/console_capture.h"
#include "tests/record_bytes.h"

// A shown entry named name, and the two kinds of hidden one.
TestEntry Shown(const std::string& name);
TestEntry NamedX();
TestEntry Idle(const std::string& name);  // DaysLeft 8

// The entries' bytes, each over EntryPattern(), so a test sees whether the
// bytes behind the texts are kept.
std::string ListBytes(const std::vector<TestEntry>& entries);

// The lines of the recorded output after the n-th banner (0-based; -1 for
// the output before the first one), up to the next banner or the end, with
// the line ends taken out.
std::vector<ColourLine> LinesAfterBanner(const ConRecording& recording, int n);
// Banners drawn in the whole recording.
int BannerCount(const ConRecording& recording);

// Runs the editor in dir on keys; returns the recording. Keys must end the
// editor: running out ends the test program.
ConRecording RunEditor(const std::string& dir, const std::string& keys);
