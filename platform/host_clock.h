// Inside platform/: the host's clock, read in clock_<host>.cpp.
#pragma once

#include <ctime>

// Local time now, with the nanoseconds of the same reading: 0, or the
// host's error when the clock or the calendar cannot be read (a 32-bit
// time_t after 2038).
int ReadHostClock(std::tm& local, long& nanoseconds);
