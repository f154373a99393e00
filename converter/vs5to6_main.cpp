// vs5to6: turns the previous release's news database vs5.dat into vs6.dat,
// in the current directory.
#include "converter/converter_run.h"
#include "platform/process_start.h"

int main() {
  platform::PrepareProcess();
  return converter::ConverterMain();
}
