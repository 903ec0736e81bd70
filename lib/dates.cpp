// The date and time texts, from the host's clock.
#include "lib/dates.h"

#include <cstdio>

#include "platform/clock.h"

std::string DateString() {
  CalendarDate date = GetCalendarDate();
  // Month and day are zero-padded, the year is not: 3, 7, 1996 gives "03/07/1996".
  char text[32];
  std::snprintf(text, sizeof text, "%02d/%02d/%d", date.month, date.day,
                date.year);
  return text;
}

std::string TimeString() {
  ClockTime time = GetClockTime();
  int hour = time.hour;
  char suffix = 'a';
  // Hours 0 and 12 pass through unshifted with the "a"; 13 is the first to change.
  if (hour > 12) {
    hour -= 12;
    suffix = 'p';
  }
  char text[32];
  std::snprintf(text, sizeof text, "%d:%02d%c", hour, time.minute, suffix);
  return text;
}
