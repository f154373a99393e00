// The converter's run: vs5.dat in the current directory becomes vs6.dat.
#pragma once

#include <string_view>

#include "common/exit_codes.h"

namespace converter {

constexpr std::string_view kLegacyFileName = "vs5.dat";
constexpr std::string_view kNewsFileName = "vs6.dat";

// Exit codes.
constexpr int kConverted = 0;
constexpr int kLegacyMissing = 1;
constexpr int kCancelled = 2;
constexpr int kBoardInUse = common::kExitBoardBusy;  // an editor has the board open
// vs5.dat holds no whole item: as good as missing, and vs6.dat is left alone.
// (4 would be the DOS error "too many open files".)
constexpr int kNothingToConvert = kLegacyMissing;

// The run: the missing-file report, the refusal of a vs5.dat without one whole
// item, the overwrite question (one key, not
// echoed; O or o goes on, any other key or the end of input cancels), then the
// conversion of up to 30 items. vs6.dat is replaced whole once the new one is
// complete, so a failure leaves the old one as it was. A failed file operation
// throws platform::IoError.
int RunConverter();

// The run as the program makes it: a failed file operation ends it with the
// one-line report, and its DOS error number is the exit code.
int ConverterMain();

}  // namespace converter
