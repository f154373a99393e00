// The /P job: the history as plain text on the printer, one print job.
#pragma once

#include <string_view>

#include "platform/printer.h"

namespace history {

// Every write to the printer is tested; each failed one shows the printer
// message once and printing goes on with the next. A job that the spooler
// refuses at its end, after every write went through, shows it once too, so a
// lost printout is never taken for a printed one. Reading the history throws
// platform::IoError.
void PrintHistory(platform::Printer& printer, std::string_view historyName);

}  // namespace history
