// The platform's test seams, each set for the length of a scope and undone
// by its destructor, so that a test which stops at a failed ASSERT leaves
// nothing set for the next one.
#pragma once

#include <cstdlib>

#include "platform/clock.h"
#include "platform/errors.h"
#include "platform/random_script.h"
#include "platform/terminal.h"

// A clock (and calendar) standing still until the end of the scope.
class ScopedFixedClock {
 public:
  explicit ScopedFixedClock(const ClockTime& time);
  ScopedFixedClock(const ClockTime& time, const CalendarDate& date);
  ~ScopedFixedClock();
  ScopedFixedClock(const ScopedFixedClock&) = delete;
  ScopedFixedClock& operator=(const ScopedFixedClock&) = delete;
  // Moves the fixed clock on (the calendar too, when given).
  void Set(const ClockTime& time);
  void Set(const ClockTime& time, const CalendarDate& date);
};

// The console recorded into *recording until the end of the scope, which
// then puts back the recording (or the real console) it found.
class ScopedConsoleRecording {
 public:
  explicit ScopedConsoleRecording(ConRecording* recording);
  ~ScopedConsoleRecording();
  ScopedConsoleRecording(const ScopedConsoleRecording&) = delete;
  ScopedConsoleRecording& operator=(const ScopedConsoleRecording&) = delete;

 private:
  ConRecording* previous_;
};

// The generator's draws taken from *script until the end of the scope.
class ScopedRandomScript {
 public:
  explicit ScopedRandomScript(RandomScript* script) { ScriptRandom(script); }
  ~ScopedRandomScript() { ScriptRandom(nullptr); }
  ScopedRandomScript(const ScopedRandomScript&) = delete;
  ScopedRandomScript& operator=(const ScopedRandomScript&) = delete;
};

// For a death test of code that may stop the program (platform/errors.h):
// runs work and, when it stops, ends the process as the program's main
// would (the report, then the stop's exit code), so that EXPECT_EXIT sees
// both.
template <typename Work>
void ExitOnStop(Work work) {
  try {
    work();
  } catch (const ProgramStop& stop) {
    std::exit(ReportStop(stop));
  }
}
