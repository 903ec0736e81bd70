// Inside platform/: the host's clock, read in clock_<host>.cpp.
#pragma once

#include <ctime>

// Local time now, with the nanoseconds of the same reading.
void ReadHostClock(std::tm& local, long& nanoseconds);
