// An open descriptor and its one owner, and the one loop that writes to one.
#pragma once

#include <sys/types.h>

#include <cstddef>

namespace platform {

// An open descriptor, closed with its owner.
class Descriptor {
 public:
  Descriptor() = default;
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() { Reset(); }
  Descriptor(Descriptor&& other) noexcept : fd_(other.Release()) {}
  Descriptor& operator=(Descriptor&& other) noexcept;
  int get() const { return fd_; }
  int Release();  // the descriptor, no longer owned
  void Reset();

 private:
  int fd_ = -1;
};

// The one loop that writes bytes out: all of them, at the file position (or at
// `at` when it is not negative), again after a signal; a write that takes no
// byte counts as a full disk (ENOSPC), never as a reason to try for ever.
// Returns 0, or the errno of the failure.
int WriteFully(int fd, const void* data, size_t size, off_t at = -1);

}  // namespace platform
