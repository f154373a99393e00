// A whole program run on a fixed day: the command prefix that starts it there.
//
// libfaketime is preloaded directly rather than through the faketime wrapper:
// the wrapper makes a named semaphore from its own process id and fails ("sem_open:
// File exists") when a wrapper that was killed earlier left one under a process
// id that has come round again, which on a busy machine fails a run now and then.
#pragma once

#include <string>

#include "support/shell.h"

namespace support {

// "env FAKETIME=... LD_PRELOAD=... " for a date such as "1995-03-15 12:00:00";
// the clock starts there and runs on. Without the library (a build configured
// before it was installed) the faketime wrapper does it.
inline std::string FakeDate(const std::string& date) {
  const std::string library = VS_FAKETIME_LIB;
  if (library.empty()) return "/usr/bin/faketime " + ShellQuote(date) + " ";
  return "env FAKETIME=" + ShellQuote("@" + date) + " LD_PRELOAD=" + ShellQuote(library) + " ";
}

}  // namespace support
