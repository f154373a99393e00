#include "platform/io_error_report.h"

#include <string>

#include "platform/console.h"
#include "platform/safe_text.h"

namespace platform {

int ReportIoError(const IoError& error) {
  Console& con = Con();
  const TextRouteScope toStderr(TextRoute::Stderr);  // the run ends on it
  con.TextColor(12);
  con.WriteLn();
  con.WriteLn("ERROR!");
  con.TextColor(7);
  // The name may come from outside (config.dat, the command line): shown safe.
  con.WriteLn("Runtime error " + std::to_string(error.code) + ": " + SafeText(error.reason) + " (" +
              SafeText(error.file) + ")");
  return error.code;
}

}  // namespace platform
