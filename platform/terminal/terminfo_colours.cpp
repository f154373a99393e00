#include "platform/terminal/terminfo_colours.h"

#include <unistd.h>

#include <cstdlib>
#include <cstring>

// term.h defines a macro for every capability name; it comes last, and
// nothing after it uses such a name.
#include <curses.h>
#include <term.h>

namespace platform {

TerminalColours TerminfoColours() {
  const char* name = std::getenv("TERM");
  if (name == nullptr || *name == '\0') return TerminalColours::NotDescribed;
  // "unknown" is what a system sets when it does not know the terminal: one
  // with no colour to count on, whatever the database holds under that name.
  if (std::strcmp(name, "unknown") == 0) return TerminalColours::Monochrome;
  // A description is a file named after the terminal; a name with a path in
  // it would reach outside the terminal database.
  if (std::strchr(name, '/') != nullptr || name[0] == '.') return TerminalColours::NotDescribed;
  // The error code is asked for, so that a missing description is an answer
  // here and not a message and an exit inside the library.
  int error = 0;
  if (setupterm(name, STDOUT_FILENO, &error) != OK) return TerminalColours::NotDescribed;
  const int colours = tigetnum("colors");
  // Only the answer is wanted; the description loaded for it goes again, and
  // the terminal backend loads its own when it starts.
  del_curterm(cur_term);
  return colours >= 8 ? TerminalColours::Colour : TerminalColours::Monochrome;
}

}  // namespace platform
