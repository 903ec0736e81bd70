// The clock and calendar of the host, in local time.
#pragma once

struct ClockTime {
  int hour;        // 0..23
  int minute;      // 0..59
  int second;      // 0..59
  int hundredths;  // 0..99
};

struct CalendarDate {
  int year;   // full year, for example 1996
  int month;  // 1..12
  int day;    // 1..31
};

ClockTime GetClockTime();
CalendarDate GetCalendarDate();

// A test seam: a fixed clock and calendar until cleared (nullptr).
void SetFixedClock(const ClockTime* time, const CalendarDate* date);
