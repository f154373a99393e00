// The system date, as the local calendar date.
#pragma once

#include <optional>

namespace platform {

struct Date {
  int day = 1;    // 1-31
  int month = 1;  // 1-12
  int year = 1970;
  bool operator==(const Date&) const = default;
};

Date Today();
// Tests fix the date in-process; nullopt goes back to the clock.
void SetTodayForTests(std::optional<Date> date);

}  // namespace platform
