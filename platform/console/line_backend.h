// The backend of runs without a full screen, and of full-screen runs without a
// terminal: keys from stdin, console text to stdout as plain lines. Every
// console starts on it.
#pragma once

#include <memory>

#include "platform/console/backend.h"

namespace platform {

std::unique_ptr<Backend> MakeLineBackend();

}  // namespace platform
