// vs6his: lists, prints and purges the history file vs6his.dat in the current
// directory. /W listing files, /P printout, /Dxx purge of entries older than
// xx days.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

#include "common/switches.h"
#include "history/history_driver.h"

namespace {

// Started from cron or a script with stdin, stdout or stderr closed, the first
// file the program opens would take that number, and the console's text would
// be written into it: into the history itself. Such a stream reads from and
// writes to /dev/null instead.
void OpenMissingStandardStreams() {
  for (int fd = 0; fd <= 2; ++fd) {
    if (fcntl(fd, F_GETFD) == -1 && errno == EBADF) open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
  }
}

}  // namespace

int main(int argc, char** argv) {
  OpenMissingStandardStreams();
  // A file size limit (ulimit -f) then fails the write, which is reported like
  // a full disk, instead of killing the run with temp.dat half written.
  std::signal(SIGXFSZ, SIG_IGN);
  return history::HistoryProcessorMain(common::Switches::FromArgs(argc, argv));
}
