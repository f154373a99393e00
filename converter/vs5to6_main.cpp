// vs5to6: turns the previous release's news database vs5.dat into vs6.dat,
// in the current directory.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

#include "converter/converter_run.h"

namespace {

// Started from cron or a script with stdin, stdout or stderr closed, the first
// file the program opens would take that number, and the console's text would
// be written into it: into the new vs6.dat. Such a stream reads from and writes
// to /dev/null instead.
void OpenMissingStandardStreams() {
  for (int fd = 0; fd <= 2; ++fd) {
    if (fcntl(fd, F_GETFD) == -1 && errno == EBADF) open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
  }
}

}  // namespace

int main() {
  OpenMissingStandardStreams();
  // A file size limit then fails the write, reported like a full disk.
  std::signal(SIGXFSZ, SIG_IGN);
  return converter::ConverterMain();
}
