#include "platform/clock.h"

#include <ctime>

namespace platform {

namespace {
std::optional<Date> fixedDate;
}

Date Today() {
  if (fixedDate) return *fixedDate;
  tzset();  // a run that lasts over a change of the zone rules still gets the local date
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  if (localtime_r(&now, &local) == nullptr) return Date{};
  return Date{local.tm_mday, local.tm_mon + 1, local.tm_year + 1900};
}

void SetTodayForTests(std::optional<Date> date) { fixedDate = date; }

}  // namespace platform
