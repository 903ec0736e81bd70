// What every fuzz target shares: one scratch directory per process, emptied
// before each input, the console kept off the screen, the input split into
// parts, and the check that turns a broken rule into a reported crash.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// Makes the scratch directory on first use (removed again at exit), makes it
// the current directory, and empties it. Call at the start of every input.
void FreshScratchDir();

// Writes bytes as the file at host path (relative to the scratch directory),
// making the directories on the way; false when that cannot be done (a part
// of the path is a file).
bool WriteHostFile(const std::string& path, std::string_view bytes);
// The bytes of the file at host path; "" when it is missing.
std::string ReadHostFile(const std::string& path);
bool HostFileExists(const std::string& path);

// Keeps console output in a recording that is emptied each call, so a
// program's screens cost nothing and show nowhere. No key is ever given.
void QuietConsole();

// The input as parts: every part but the last is a 16-bit little-endian
// length and that many bytes (fewer where the input ends); the last part is
// the rest. Missing parts are empty.
std::vector<std::string> SplitInput(const uint8_t* data, size_t size,
                                    size_t parts);

// Runs work as a program's main runs it: a routine that cannot go on throws
// the one stop (ProgramStop), which ends the work here as it ends the
// program there, with a failure's exit code (never 0). True when the work
// stopped; the target then checks the files it left, as it does after a
// work that ran to its end. Any other exception is a finding.
bool StoppedAsAProgramStops(const std::function<void()>& work);

// Stops with a message and abort(), which libFuzzer reports with the input.
[[noreturn]] void FuzzFailure(const char* file, int line, const char* what);

#define FUZZ_CHECK(condition) \
  ((condition) ? (void)0 : FuzzFailure(__FILE__, __LINE__, #condition))
