// Today's date and the time of day as the run log and the news show them.
#pragma once

#include <string>

// "MM/DD/YYYY".
std::string DateString();
// Hour, ":", two-digit minute, then "a" up to 12 o'clock and "p" after:
// "0:05a", "12:15a", "1:45p".
std::string TimeString();
