#include "platform/terminal/terminal_output.h"

#include <unistd.h>

#include <cerrno>

namespace platform::terminal {

void WriteToTerminal(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = write(STDOUT_FILENO, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;  // a terminal that has gone away takes nothing more
    bytes.remove_prefix(static_cast<size_t>(n));
  }
}

}  // namespace platform::terminal
