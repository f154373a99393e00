// The system date, as the local calendar date.
#pragma once

namespace platform {

struct Date {
  int day = 1;    // 1-31
  int month = 1;  // 1-12
  int year = 1970;
  bool operator==(const Date&) const = default;
};

Date Today();
// Where Today() takes the date from instead of the system clock (nullptr: the
// clock again). Only the tests' fixed date sets one.
using DateSource = Date (*)();
void SetDateSource(DateSource source);

}  // namespace platform
