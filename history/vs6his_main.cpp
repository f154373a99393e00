// vs6his: lists, prints and purges the history file vs6his.dat in the current
// directory. /W listing files, /P printout, /Dxx purge of entries older than
// xx days.
#include "common/switches.h"
#include "history/history_driver.h"
#include "platform/process_start.h"

int main(int argc, char** argv) {
  platform::PrepareProcess();
  return history::HistoryProcessorMain(common::Switches::FromArgs(argc, argv));
}
