// A fixed date for tests that run a flow in-process (whole programs get theirs
// from libfaketime): Today() gives it until nullopt puts the system clock back.
#pragma once

#include <optional>

#include "platform/clock.h"

namespace platform {

void SetTodayForTests(std::optional<Date> date);

}  // namespace platform
