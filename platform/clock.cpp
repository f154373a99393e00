#include "platform/clock.h"

#include <ctime>

namespace platform {

namespace {
DateSource source = nullptr;
}

Date Today() {
  if (source != nullptr) return source();
  tzset();  // a run that lasts over a change of the zone rules still gets the local date
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  if (localtime_r(&now, &local) == nullptr) return Date{};
  return Date{local.tm_mday, local.tm_mon + 1, local.tm_year + 1900};
}

void SetDateSource(DateSource replacement) { source = replacement; }

}  // namespace platform
