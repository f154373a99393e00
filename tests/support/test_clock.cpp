/*
 * Swaps the clock's date source for a function that returns one stored date.
 */
#include "support/test_clock.h"

namespace platform {

namespace {
Date fixedDate;
Date FixedDate() { return fixedDate; }
}  // namespace

void SetTodayForTests(std::optional<Date> date) {
  if (date) fixedDate = *date;
  SetDateSource(date ? &FixedDate : nullptr);
}

}  // namespace platform
