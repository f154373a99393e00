// Whether the terminal can take the full screen, decided without the terminal
// library: the command-line programs and batch runs never load it. The
// terminal's colours come from its compiled terminal description, read here
// directly (the max_colors number of the terminfo format).
#include <sys/ioctl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/cells.h"

namespace platform {

namespace {

constexpr int kMaxColoursIndex = 13;  // in the numbers section
constexpr int kLegacyMagic = 0432;    // 16-bit numbers
constexpr int kWideMagic = 01036;     // 32-bit numbers

int Short(const std::vector<uint8_t>& b, size_t at) {
  return static_cast<int16_t>(static_cast<uint16_t>(b[at] | (b[at + 1] << 8)));
}

// max_colors of a compiled entry; -1 when absent, nullopt when not an entry.
std::optional<int> ColoursOfEntry(const std::vector<uint8_t>& b) {
  if (b.size() < 12) return std::nullopt;
  const int magic = Short(b, 0);
  if (magic != kLegacyMagic && magic != kWideMagic) return std::nullopt;
  const int namesSize = Short(b, 2), boolCount = Short(b, 4), numCount = Short(b, 6);
  if (namesSize < 0 || boolCount < 0 || numCount < 0) return std::nullopt;
  size_t at = 12 + static_cast<size_t>(namesSize) + static_cast<size_t>(boolCount);
  if (at % 2 != 0) ++at;
  if (numCount <= kMaxColoursIndex) return -1;
  const size_t width = magic == kWideMagic ? 4 : 2;
  at += width * kMaxColoursIndex;
  if (at + width > b.size()) return std::nullopt;
  if (width == 2) return Short(b, at);
  return static_cast<int32_t>(b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<uint32_t>(b[at + 3]) << 24));
}

std::vector<std::string> SearchDirectories() {
  std::vector<std::string> dirs;
  if (const char* t = std::getenv("TERMINFO"); t != nullptr && *t != '\0') dirs.emplace_back(t);
  if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0')
    dirs.push_back(std::string(home) + "/.terminfo");
  const std::vector<std::string> system = {"/etc/terminfo", "/lib/terminfo", "/usr/share/terminfo",
                                           "/usr/lib/terminfo", "/usr/local/share/terminfo"};
  if (const char* list = std::getenv("TERMINFO_DIRS"); list != nullptr && *list != '\0') {
    std::string item;
    for (const char* p = list;; ++p) {
      if (*p == ':' || *p == '\0') {
        if (item.empty()) {
          dirs.insert(dirs.end(), system.begin(), system.end());  // an empty item is the default
        } else {
          dirs.push_back(item);
        }
        item.clear();
        if (*p == '\0') break;
      } else {
        item += *p;
      }
    }
  }
  dirs.insert(dirs.end(), system.begin(), system.end());
  return dirs;
}

std::optional<int> TerminfoColours(const std::string& name) {
  if (name.find('/') != std::string::npos || name[0] == '.') return std::nullopt;
  char hex[3];
  std::snprintf(hex, sizeof hex, "%02x", static_cast<unsigned char>(name[0]));
  for (const std::string& dir : SearchDirectories()) {
    // Entries sit under their first letter, or its hex code where the file
    // system ignores case.
    for (const std::string& sub : {std::string(1, name[0]), std::string(hex)}) {
      std::ifstream in(dir + "/" + sub + "/" + name, std::ios::binary);
      if (!in) continue;
      const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
      if (const std::optional<int> colours = ColoursOfEntry(bytes)) return colours;
    }
  }
  return std::nullopt;
}

// Names of terminals that show colour, for a system whose descriptions are
// kept where this reader does not look (a hashed database).
bool NameSuggestsColour(const std::string& name) {
  for (const char* prefix : {"xterm", "screen", "tmux", "linux", "rxvt", "putty", "konsole", "gnome", "alacritty",
                             "kitty", "foot", "wezterm", "st-", "vte", "iterm", "cygwin", "ansi"})
    if (name.rfind(prefix, 0) == 0) return true;
  return name.find("color") != std::string::npos;
}

std::string TermName() {
  const char* term = std::getenv("TERM");
  return term == nullptr ? std::string() : std::string(term);
}

bool TermShowsColour() {
  const std::string name = TermName();
  if (name.empty()) return false;
  if (name == "dumb" || name == "unknown") return false;
  if (const std::optional<int> colours = TerminfoColours(name)) return *colours >= 8;
  return NameSuggestsColour(name);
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
  struct winsize size{};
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
  // Without a terminal the screen is drawn into the cells and shown nowhere.
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) return true;
  if (!TermShowsColour()) return false;
  return BigEnough(TerminalSize());
}

std::string TerminalShortfall() {
  const Size size = TerminalSize();
  const std::string name = TermName();
  std::string found;
  if (size.columns > 0 && size.rows > 0) {
    found = "The terminal is " + std::to_string(size.columns) + " x " + std::to_string(size.rows);
  } else {
    found = "The terminal's size is not known";
  }
  // The first reason that holds is named: the size says itself, colour and
  // the terminal type need a word.
  if (name.empty()) {
    found += " (TERM not set)";
  } else if (!BigEnough(size)) {
    found += " (TERM=" + name + ")";
  } else if (!TermShowsColour()) {
    found += " (TERM=" + name + ", without colour)";
  } else {
    // Everything this check can see is right, so the terminal library did
    // not know the type.
    found += " (TERM=" + name + ", a terminal type not known here)";
  }
  return found + "; vs6 needs at least " + std::to_string(kScreenColumns) + " x " + std::to_string(kScreenRows) +
         " with colour.";
}

std::optional<TerminalSide> TerminalOnOneSide() {
  const bool in = isatty(STDIN_FILENO) == 1;
  const bool out = isatty(STDOUT_FILENO) == 1;
  if (in == out) return std::nullopt;
  return in ? TerminalSide::Input : TerminalSide::Output;
}

}  // namespace platform
