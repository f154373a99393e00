// Day numbers and the age of a history record.
#pragma once

#include <cstdint>

#include "platform/clock.h"

namespace history {

// The Julian Day Number of a Gregorian date (Fliegel and Van Flandern). Every
// division truncates toward zero, which the month term relies on: January and
// February count as months 13 and 14 of the year before. Any year works, also
// a two-digit one (year 0 then counts as a leap year, like 2000).
int64_t DayNumber(int64_t month, int64_t day, int64_t year);

// Days from the record's date to today, from the full four-digit years, so a
// record from 1999 seen in 2000 is as old as the calendar says. Negative for a
// record dated after today.
int64_t AgeInDays(const platform::Date& today, uint16_t day, uint16_t month, uint16_t year);

}  // namespace history
