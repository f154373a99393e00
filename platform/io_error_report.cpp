#include "platform/io_error_report.h"

#include <string>

#include "platform/console.h"

namespace platform {

int ReportIoError(const IoError& error) {
  Console& con = Con();
  const TextRouteScope toStderr(TextRoute::Stderr);  // the run ends on it
  con.TextColor(12);
  con.WriteLn();
  con.WriteLn("ERROR!");
  con.TextColor(7);
  con.WriteLn("Runtime error " + std::to_string(error.code) + ": " + error.reason + " (" + error.file + ")");
  return error.code;
}

}  // namespace platform
