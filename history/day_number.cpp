/*
 * Turns a calendar date into a running day count with integer arithmetic alone.
 */
#include "history/day_number.h"

namespace history {

int64_t DayNumber(int64_t month, int64_t day, int64_t year) {
  const int64_t a = (month - 14) / 12;
  const int64_t p = (1461 * (year + 4800 + a)) / 4;
  const int64_t q = (367 * (month - 2 - 12 * a)) / 12;
  const int64_t r = (3 * ((year + 4900 + a) / 100)) / 4;
  // 1 January 2000 gives 2483334 + 336 - 51 + 1 - 32075 = 2451545.
  return p + q - r + day - 32075;
}

}  // namespace history
