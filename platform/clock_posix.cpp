// The host's clock on POSIX.
#include <time.h>

#include "platform/host_clock.h"

void ReadHostClock(std::tm& local, long& nanoseconds) {
  struct timespec now;
  clock_gettime(CLOCK_REALTIME, &now);
  time_t seconds = now.tv_sec;
  localtime_r(&seconds, &local);
  nanoseconds = now.tv_nsec;
}
