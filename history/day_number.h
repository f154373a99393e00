// Day numbers of calendar dates: a record's age is today's less its own.
#pragma once

#include <cstdint>

namespace history {

// The Julian Day Number of a Gregorian date (Fliegel and Van Flandern). Every
// division truncates toward zero, which the month term relies on: January and
// February count as months 13 and 14 of the year before. Any year works, also
// a two-digit one (year 0 then counts as a leap year, like 2000).
int64_t DayNumber(int64_t month, int64_t day, int64_t year);

}  // namespace history
