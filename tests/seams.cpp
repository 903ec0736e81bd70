// The scoped test seams.
#include "tests/seams.h"

// Each scope sets its override when constructed and lifts it when destroyed: the clock goes back
// to none, whatever was fixed before, while the console returns to the recording it found.
ScopedFixedClock::ScopedFixedClock(const ClockTime& time) { Set(time); }

ScopedFixedClock::ScopedFixedClock(const ClockTime& time,
                                   const CalendarDate& date) {
  Set(time, date);
}

ScopedFixedClock::~ScopedFixedClock() { SetFixedClock(nullptr, nullptr); }

// The seam keeps copies of the values it is given.
void ScopedFixedClock::Set(const ClockTime& time) {
  SetFixedClock(&time, nullptr);
}

void ScopedFixedClock::Set(const ClockTime& time, const CalendarDate& date) {
  SetFixedClock(&time, &date);
}

// The initializer reads the current recording before the body replaces it.
ScopedConsoleRecording::ScopedConsoleRecording(ConRecording* recording)
    : previous_(ConCurrentRecording()) {
  ConRecordTo(recording);
}

ScopedConsoleRecording::~ScopedConsoleRecording() { ConRecordTo(previous_); }
