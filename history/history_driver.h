// The history processor's run: usage, checks, and the jobs in their fixed
// order purge, listings, printing, whatever the order of the switches.
#pragma once

#include <cstdint>

#include "common/colour_codes.h"
#include "common/switches.h"

namespace history {

struct HistoryState {
  int32_t PurgeLimit = 0;
  common::AnsiState Ansi;  // for the whole run
};

// The run; returns the exit code of a normal end (0) or of errors 1 and 2.
// A failed file operation throws platform::IoError.
int RunHistoryProcessor(const common::Switches& switches, HistoryState& state);

// The run as the program makes it: a failed file operation ends it with the
// one-line report, and its DOS error number is the exit code.
int HistoryProcessorMain(const common::Switches& switches);

}  // namespace history
