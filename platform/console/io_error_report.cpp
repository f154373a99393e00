#include "platform/console/io_error_report.h"

#include <string>

#include "platform/console/console.h"
#include "platform/dos_errors.h"
#include "platform/message_lines.h"
#include "platform/safe_text.h"

namespace platform {

int ReportIoError(const IoError& error, std::string_view program) {
  Console& con = Con();
  const TextRouteScope toStderr(TextRoute::Stderr);  // the run ends on it
  con.TextColor(12);
  con.WriteLn();
  con.WriteLn("ERROR!");
  con.TextColor(7);
  // The name may come from outside (config.dat, the command line): shown safe.
  const std::string report =
      "Runtime error " + std::to_string(error.code) + ": " + SafeText(error.reason) + " (" + SafeText(error.file) + ")";
  for (const std::string& line : MessageLines(std::string(program) + ": ", report)) con.WriteLn(line);
  return error.code;
}

}  // namespace platform
