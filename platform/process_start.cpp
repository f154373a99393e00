#include "platform/process_start.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

namespace platform {

void PrepareProcess() {
  // The lower numbers are open by then, so /dev/null takes this one. It stays
  // open for the whole run and so has no owner to close it. Should it not open,
  // nothing better is left: the number stays free, as it was.
  for (int fd = 0; fd <= 2; ++fd) {
    if (fcntl(fd, F_GETFD) == -1 && errno == EBADF) open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
  }
  // Ignoring a signal that exists cannot fail.
  std::signal(SIGPIPE, SIG_IGN);
  std::signal(SIGXFSZ, SIG_IGN);
}

}  // namespace platform
