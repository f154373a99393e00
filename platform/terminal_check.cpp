// Whether the terminal can take the full screen. Its size comes from the
// terminal itself, with no terminal library, so that the command-line programs
// and batch runs never load one; whether it shows colour is asked of the
// full-screen backend's check, which reads the terminal's description.
#include <sys/ioctl.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/backend.h"
#include "platform/cells.h"
#include "platform/full_screen_registry.h"

namespace platform {

namespace {

int EnvironmentSize(const char* variable) {
  const char* value = std::getenv(variable);
  if (value == nullptr) return 0;
  return std::atoi(value);
}

}  // namespace

bool TerminalCanShowScreen() {
  // Without a terminal the screen is drawn into the cells and shown nowhere;
  // so it is without a full-screen backend to show it.
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) return true;
  const ColourCheck showsColour = RegisteredColourCheck();
  if (showsColour == nullptr) return true;
  if (!showsColour()) return false;
  int columns = 0, rows = 0;
  struct winsize size{};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 || ioctl(STDIN_FILENO, TIOCGWINSZ, &size) == 0) {
    columns = size.ws_col;
    rows = size.ws_row;
  }
  // As curses does, LINES and COLUMNS in the environment win over the
  // terminal's own answer.
  if (const int c = EnvironmentSize("COLUMNS"); c > 0) columns = c;
  if (const int r = EnvironmentSize("LINES"); r > 0) rows = r;
  // A terminal that does not know its size is given the benefit of the doubt.
  if (columns == 0 || rows == 0) return true;
  return columns >= kScreenColumns && rows >= kScreenRows;
}

}  // namespace platform
