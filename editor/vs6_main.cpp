#include "editor/startup.h"
#include "platform/backend.h"
#include "platform/process_start.h"
#include "platform/terminal/terminal_backend.h"
#include "platform/terminal/terminfo_colours.h"

// The terminal is wired in here, not in the editor library, so that the flow
// tests run the same editor without a terminal library.
int main(int argc, char** argv) {
  platform::PrepareProcess();
  platform::RegisterFullScreenBackend(&platform::MakeTerminalBackend, &platform::TerminfoColours);
  return editor::RunVs6(argc, argv);
}
