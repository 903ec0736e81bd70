// The host's clock on Windows.
#include <windows.h>

#include "platform/host_clock.h"

// Converts one local-time reading to tm's bases, so 1996 becomes 96 and January 0; 250
// milliseconds give 250000000 nanoseconds.
int ReadHostClock(std::tm& local, long& nanoseconds) {
  SYSTEMTIME now;
  GetLocalTime(&now);
  local = std::tm{};
  local.tm_year = now.wYear - 1900;
  local.tm_mon = now.wMonth - 1;
  local.tm_mday = now.wDay;
  local.tm_hour = now.wHour;
  local.tm_min = now.wMinute;
  local.tm_sec = now.wSecond;
  nanoseconds = static_cast<long>(now.wMilliseconds) * 1000000L;
  return 0;
}
