// Outside bytes made safe for a message: the one routine lives in the
// platform layer, so that its own file messages use it too.
#pragma once

#include "platform/safe_text.h"

namespace common {
using platform::SafeText;
}  // namespace common
