// The local clock and calendar as the programs see them, with a fixed clock
// for tests; the reading of the host's clock is in clock_<host>.cpp.
#include "platform/clock.h"

#include <ctime>

#include "platform/errors.h"
#include "platform/host_clock.h"

namespace {

bool time_fixed = false;
bool date_fixed = false;
ClockTime fixed_time;
CalendarDate fixed_date;

// The host's clock; a clock that cannot be read stops the program rather
// than date its files wrongly.
void ReadClock(std::tm& local, long& nanoseconds) {
  if (int err = ReadHostClock(local, nanoseconds)) {
    SetLastHostError(err);
    RunError(DosErrorOfOperation(HostOp::kRead),
             ErrorPlace(kClockReading, "the clock"));
  }
}

}  // namespace

ClockTime GetClockTime() {
  if (time_fixed) return fixed_time;
  struct tm local;
  long ns;
  ReadClock(local, ns);
  return ClockTime{local.tm_hour, local.tm_min,
                   local.tm_sec > 59 ? 59 : local.tm_sec,
                   static_cast<int>(ns / 10000000)};
}

CalendarDate GetCalendarDate() {
  if (date_fixed) return fixed_date;
  struct tm local;
  long ns;
  ReadClock(local, ns);
  return CalendarDate{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

void SetFixedClock(const ClockTime* time, const CalendarDate* date) {
  time_fixed = time != nullptr;
  if (time_fixed) fixed_time = *time;
  date_fixed = date != nullptr;
  if (date_fixed) fixed_date = *date;
}
