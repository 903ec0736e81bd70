// The host's clock on POSIX.
#include <errno.h>
#include <time.h>

#include "platform/host_clock.h"

// Takes one reading of the real-time clock and splits it into local time; nanoseconds is set only
// on success.
int ReadHostClock(std::tm& local, long& nanoseconds) {
  struct timespec now;
  if (clock_gettime(CLOCK_REALTIME, &now) != 0) return errno;
  time_t seconds = now.tv_sec;
  if (localtime_r(&seconds, &local) == nullptr) return errno;
  nanoseconds = now.tv_nsec;
  return 0;
}
