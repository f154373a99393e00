// vs5to6: turns the previous release's news database vs5.dat into vs6.dat,
// in the current directory.
#include <csignal>

#include "converter/converter_run.h"

int main() {
  // A file size limit then fails the write, reported like a full disk.
  std::signal(SIGXFSZ, SIG_IGN);
  return converter::ConverterMain();
}
