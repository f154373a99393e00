// The editor's summary of its switches, printed on the console so that it also
// shows in a batch run.
#include "editor/usage.h"

#include <string_view>

#include "common/version.h"
#include "platform/console/console.h"

namespace editor {
namespace {

struct SwitchText {
  std::string_view word;
  std::string_view text;  // a second line follows a newline
};

// In the words of the manual page.
constexpr SwitchText kSwitches[] = {
    {"/L<file>",
     "work on the news database <file>; when <file> does not exist,\n"
     "/W, /V and the menus use vs6.dat and /D deletes nothing"},
    {"/?", "show a summary of the switches"},
    {"/W", "write the ANSI, AVATAR and ASCII bulletin files, then end"},
    {"/V", "show the bulletins, then end"},
    {"/D", "delete all news items (after a question), then end"},
};

// What each switch does starts after this many columns, in line with what the
// long options do in vs6 --help.
constexpr size_t kTextIndent = 13;

}  // namespace

std::string SwitchSummary() {
  std::string out;
  for (const SwitchText& s : kSwitches) {
    std::string line = "  " + std::string(s.word);
    line.resize(kTextIndent, ' ');
    std::string_view text = s.text;
    for (size_t end; (end = text.find('\n')) != std::string_view::npos; text.remove_prefix(end + 1)) {
      out += line + std::string(text.substr(0, end)) + "\n";
      line.assign(kTextIndent, ' ');
    }
    out += line + std::string(text) + "\n";
  }
  return out;
}

void ShowUsage() {
  platform::Console& con = platform::Con();
  // Asked for, so shown even in a quiet run.
  const platform::TextRouteScope shown(platform::TextRoute::Stdout);
  con.WriteLn("Vestamar " VESTAMAR_VERSION " - news bulletin editor");
  con.WriteLn();
  con.WriteLn("Usage: VS6 [switches]     (a switch may also start with -)");
  con.WriteLn();
  con.Write(SwitchSummary());
  con.WriteLn();
  con.WriteLn("Without /W, /V or /D the editor's menus start.");
  con.WriteLn("vs6 --help adds the long options, the files and the exit codes; man vs6.");
}

}  // namespace editor
