// Whether the terminal can take the full screen, and if not, why. Its size
// comes from the terminal itself, with no terminal library, so that the
// command-line programs and batch runs never load one; what its description
// says about colour is asked of the full-screen backend's check.
#include "platform/console/terminal_check.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "platform/console/cells.h"
#include "platform/console/full_screen_registry.h"

namespace platform {

namespace {

std::string TermName() {
  const char* term = std::getenv("TERM");
  return term == nullptr ? std::string() : std::string(term);
}

// Without a full-screen backend nothing will be shown, so nothing is missing.
TerminalColours DescribedColours() {
  const ColourCheck check = RegisteredColourCheck();
  return check != nullptr ? check() : TerminalColours::Colour;
}

int EnvironmentSize(const char* variable) {
  const char* value = std::getenv(variable);
  if (value == nullptr) return 0;
  return std::atoi(value);
}

struct Size {
  int columns = 0, rows = 0;  // 0: not known
};

Size TerminalSize() {
  Size s;
  struct winsize size {};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 || ioctl(STDIN_FILENO, TIOCGWINSZ, &size) == 0) {
    s.columns = size.ws_col;
    s.rows = size.ws_row;
  }
  // As curses does, LINES and COLUMNS in the environment win over the
  // terminal's own answer.
  if (const int c = EnvironmentSize("COLUMNS"); c > 0) s.columns = c;
  if (const int r = EnvironmentSize("LINES"); r > 0) s.rows = r;
  return s;
}

bool BigEnough(const Size& s) {
  // A terminal that does not know its size is given the benefit of the doubt.
  if (s.columns == 0 || s.rows == 0) return true;
  return s.columns >= kScreenColumns && s.rows >= kScreenRows;
}

}  // namespace

bool TerminalCanShowScreen() {
  // Without a terminal the screen is drawn into the cells and shown nowhere;
  // so it is without a full-screen backend to show it.
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) return true;
  if (RegisteredColourCheck() == nullptr) return true;
  if (DescribedColours() != TerminalColours::Colour) return false;
  return BigEnough(TerminalSize());
}

std::string TerminalShortfall() {
  const Size size = TerminalSize();
  const std::string name = TermName();
  std::string found;
  if (size.columns > 0 && size.rows > 0) {
    found = "the terminal is " + std::to_string(size.columns) + " x " + std::to_string(size.rows);
  } else {
    found = "the terminal's size is not known";
  }
  // The first reason that holds is named: the size says itself, colour and
  // the terminal type need a word.
  const TerminalColours colours = name.empty() ? TerminalColours::NotDescribed : DescribedColours();
  if (name.empty()) {
    found += " (TERM not set)";
  } else if (!BigEnough(size)) {
    found += " (TERM=" + name + ")";
  } else if (colours == TerminalColours::Monochrome) {
    found += " (TERM=" + name + ", without colour)";
  } else {
    // The terminal library has no description of the type, or has one and
    // still could not start on it.
    found += " (TERM=" + name + ", a type not known here)";
  }
  return found + ";\nthe editor's screen needs at least " + std::to_string(kScreenColumns) + " x " +
         std::to_string(kScreenRows) + " with colour.";
}

std::optional<TerminalSide> TerminalOnOneSide() {
  const bool in = isatty(STDIN_FILENO) == 1;
  const bool out = isatty(STDOUT_FILENO) == 1;
  if (in == out) return std::nullopt;
  return in ? TerminalSide::Input : TerminalSide::Output;
}

bool TerminalOnNeitherSide() { return isatty(STDIN_FILENO) != 1 && isatty(STDOUT_FILENO) != 1; }

bool KeysFromStdinAsked() {
  const char* value = std::getenv("VS6_KEYS_FROM_STDIN");
  return value != nullptr && std::string_view(value) == "1";
}

}  // namespace platform
