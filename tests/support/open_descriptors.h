// How many descriptors the test process has open, to show that a way through
// the code leaves none of its own behind.
#pragma once

#include <cstddef>
#include <filesystem>

namespace support {

// Linux lists them in /proc/self/fd (the listing's own descriptor is counted
// each time alike).
inline size_t OpenDescriptors() {
  size_t n = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) ++n;
  return n;
}

}  // namespace support
