// The editor's summary of its switches, printed on the console so that it also
// shows in a batch run.
#include "toolkit/usage.h"

#include "common/version.h"
#include "platform/console.h"

namespace toolkit {

void ShowUsage() {
  platform::Console& con = platform::Con();
  // Asked for, so shown even in a quiet run.
  const platform::TextRouteScope shown(platform::TextRoute::Stdout);
  con.WriteLn("Vestamar " VESTAMAR_VERSION " - news bulletin editor");
  con.WriteLn();
  con.WriteLn("Usage: VS6 [switches]     (a switch may also start with -)");
  con.WriteLn();
  con.WriteLn("  /L<file>  work on the news database <file>; a missing <file> leaves VS6.DAT");
  con.WriteLn("            in use (and /D then deletes nothing)");
  con.WriteLn("  /?        show this summary");
  con.WriteLn("  /W        write the ANSI, AVATAR and ASCII bulletin files, then end");
  con.WriteLn("  /V        view the news items, then end");
  con.WriteLn("  /D        delete all news items (after a question), then end");
  con.WriteLn();
  con.WriteLn("Without /W, /V or /D the editor's menus start.");
  con.WriteLn("vs6 --help adds the long options, the files and the exit codes; man vs6.");
}

}  // namespace toolkit
