#include "platform/descriptor.h"

#include <unistd.h>

#include <cerrno>

namespace platform {

Descriptor& Descriptor::operator=(Descriptor&& other) noexcept {
  if (this != &other) {
    Reset();
    fd_ = other.Release();
  }
  return *this;
}

int Descriptor::Release() {
  const int fd = fd_;
  fd_ = -1;
  return fd;
}

void Descriptor::Reset() {
  // Not looked at: the descriptor is gone whatever close says, and a file
  // whose data must be on the disk was synced by its writer before.
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
}

int WriteFully(int fd, const void* data, size_t size, off_t at) {
  const char* p = static_cast<const char*>(data);
  while (size > 0) {
    const ssize_t n = at < 0 ? write(fd, p, size) : pwrite(fd, p, size, at);
    if (n < 0 && errno == EINTR) continue;
    // A write that takes nothing would take nothing the next time either.
    if (n == 0) return ENOSPC;
    if (n < 0) return errno;
    p += n;
    size -= static_cast<size_t>(n);
    if (at >= 0) at += n;
  }
  return 0;
}

}  // namespace platform
