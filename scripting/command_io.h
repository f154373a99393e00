// What a vsnews command is run with and what it ends with: the program's
// streams (and the descriptors behind them) and the exit codes a script reads.
#pragma once

#include <iosfwd>

#include "common/exit_codes.h"

namespace scripting {

// Exit codes. A script may retry on kLocked; it must not retry on
// kStoredWithoutHistory, whose item is in the table already.
constexpr int kDone = 0;
constexpr int kRefused = 1;  // refused input or a failed write; nothing changed
constexpr int kUsage = common::kExitUsage;
// The item was stored, its history record was not. EX_IOERR, which no DOS
// error number the other programs end with takes, so no code means two things.
constexpr int kStoredWithoutHistory = 74;
constexpr int kLocked = common::kExitBoardBusy;  // an editor (or another write) has the board

struct Streams {
  std::istream& in;
  std::ostream& out;
  std::ostream& err;
  bool inIsTerminal = false;
  // The descriptors behind in and out when they are the process's own (the
  // program's main gives 0 and 1): a door waits on them for its caller.
  int inFd = -1;
  int outFd = -1;
};

}  // namespace scripting
