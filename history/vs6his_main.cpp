// vs6his: lists, prints and purges the history file vs6his.dat in the current
// directory. /W listing files, /P printout, /Dxx purge of entries older than
// xx days.
#include <csignal>

#include "common/switches.h"
#include "history/history_driver.h"

int main(int argc, char** argv) {
  // A file size limit (ulimit -f) then fails the write, which is reported like
  // a full disk, instead of killing the run with temp.dat half written.
  std::signal(SIGXFSZ, SIG_IGN);
  return history::HistoryProcessorMain(common::Switches::FromArgs(argc, argv));
}
