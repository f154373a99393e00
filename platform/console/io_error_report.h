// The run-time I/O error convention: a checked file operation that fails stops
// the program with a one-line report naming the file and the DOS error number,
// and that number becomes the exit code.
#pragma once

#include <string_view>

#include "platform/dos_errors.h"

namespace platform {

// Writes "<program>: Runtime error <code>: <reason> (<file>)" on the console
// in light grey (the reason is the error number's text unless the error gives
// its own; a line too long for the terminal goes on in a second one, named
// too) after "ERROR!" in light red, and returns the exit code (the error
// number). The program's name says which of a cron line's programs stopped.
int ReportIoError(const IoError& error, std::string_view program);

}  // namespace platform
