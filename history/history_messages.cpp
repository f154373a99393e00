/*
 * Writes fixed operator texts line by line on the shared console. Each function first sets up a
 * local route object, which lasts until the function returns, so its whole text goes to one
 * stream: usage to stdout, errors to stderr. ShowHistoryError also turns its error number into the
 * value the caller gets back, while the missing-spooler box returns nothing.
 */
#include "history/history_messages.h"

#include "platform/console/console.h"
#include "platform/console/pc_colours.h"
#include "platform/message_lines.h"
#include "platform/printer.h"

namespace history {
namespace {

constexpr uint8_t kLightGrey = 7;
constexpr uint8_t kDarkGrey = 8;
constexpr uint8_t kLightCyan = 11;

}  // namespace

void ShowHistoryUsage() {
  auto& con = platform::Con();
  // Shown on purpose or for a wrong command line: a quiet run shows it too.
  const platform::TextRouteScope shown(platform::TextRoute::Stdout);
  con.WriteLn(kLightCyan, "Vestamar History processor  1.0");
  con.WriteLn(kDarkGrey, "Lists, prints and purges vs6his.dat (Vestamar for Unix); more: vs6his --help");
  con.WriteLn(kLightGrey, "");
  con.WriteLn(kLightGrey, "   /W    - Make ASCII/ANSI/AVATAR files from the current history file.");
  con.WriteLn(kLightGrey, "   /P    - Print the current history file to the printer");
  con.WriteLn(kLightGrey, "   /Dxx  - Delete history entries that are more than xx days old.");
  con.WriteLn(kLightGrey, "");
}

int ShowHistoryError(int code) {
  auto& con = platform::Con();
  // Every error reaches stderr, so a script reads why even when it drops
  // stdout; error 3 (the printer) lets the run go on, quiet or not.
  const platform::TextRouteScope route(platform::TextRoute::Stderr);
  con.WriteLn(kLightGrey, "");
  con.WriteLn(platform::pc::kLightRed, "ERROR!");
  con.WriteLn(kLightGrey, "");
  switch (code) {
    case 1:
      // The limits are plain text here and again in Usage(), so a changed range has to be changed
      // in both.
      con.WriteLn(kLightGrey, "The number of days you entered next to the 'D' option is not between");
      con.WriteLn(kLightGrey, "10 and 360.");
      con.WriteLn(kLightGrey, "");
      con.WriteLn(kLightGrey, "Only a value between 10 and 360 is allowed.");
      return 1;
    case 2:
      con.WriteLn(kLightGrey, "The History file could not be found in the current directory.");
      con.WriteLn(kLightGrey, "");
      return 2;
    // Every number but 1 and 2 lands here: PrintHistory's 3 shows these printer hints and gives 0.
    // A new error number needs its own case, or it is told as a printer problem.
    default:
      con.WriteLn(kLightGrey, "Please check the printer, make sure it is connected properly,");
      con.WriteLn(kLightGrey, "that there is enough paper, and that it is on and on-line.");
      con.WriteLn(kLightGrey, "");
      return 0;
  }
}

void ShowSpoolerMissing() {
  auto& con = platform::Con();
  const platform::TextRouteScope shown(platform::TextRoute::Stderr);
  con.WriteLn(kLightGrey, "");
  con.WriteLn(platform::pc::kLightRed, "ERROR!");
  con.WriteLn(kLightGrey, "");
  // The body is a list of lines, each sent by its own WriteLn in the grey of the other boxes.
  for (const std::string& line : platform::MessageLines("vs6his: ", platform::kNoSpoolerMessage))
    con.WriteLn(kLightGrey, line);
  con.WriteLn(kLightGrey, "");
}

}  // namespace history
