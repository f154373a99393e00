#include "editor/break_key.h"

#include <signal.h>

namespace editor {

volatile std::sig_atomic_t BreakPressed = 0;

namespace {

bool hooked = false;
struct sigaction previous {};

extern "C" void OnBreak(int) { BreakPressed = 1; }

}  // namespace

void InstallBreakHandler() {
  if (hooked) return;
  struct sigaction action {};
  action.sa_handler = OnBreak;
  sigemptyset(&action.sa_mask);
  // A key read or a file write interrupted by the key carries on as if nothing
  // had happened.
  action.sa_flags = SA_RESTART;
  if (sigaction(SIGINT, &action, &previous) == 0) hooked = true;
}

void RemoveBreakHandler() {
  if (!hooked) return;
  sigaction(SIGINT, &previous, nullptr);
  hooked = false;
}

bool BreakHooked() { return hooked; }

}  // namespace editor
