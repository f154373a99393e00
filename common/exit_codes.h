// The exit codes that mean the same thing in every program of the board.
//
// The DOS programs end with their own small numbers and, for a failed file
// operation, with the DOS error number (2 file not found, 3 path not found, 5
// access denied, 101 disk write error, ...). The codes here are the Unix ones
// laid beside them, chosen from sysexits.h where no DOS error number the
// programs end with can ever take them.
#pragma once

namespace common {

// The command line was wrong: an unknown option, a missing or bad value.
constexpr int kExitUsage = 2;

// The board is held by another program (an editor, a script's write): nothing
// was done, and the same command may be run again later. EX_TEMPFAIL, which
// mail systems and cron wrappers already read as "try again later".
constexpr int kExitBoardBusy = 75;

}  // namespace common
