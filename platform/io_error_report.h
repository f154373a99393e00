// The run-time I/O error convention: a checked file operation that fails stops
// the program with a one-line report naming the file and the DOS error number,
// and that number becomes the exit code.
#pragma once

#include "platform/files.h"

namespace platform {

// Writes "Runtime error <code>: <reason> (<file>)" on the console in light grey
// (the reason is the error number's text unless the error gives its own)
// after "ERROR!" in light red, and returns the exit code (the error number).
int ReportIoError(const IoError& error);

}  // namespace platform
