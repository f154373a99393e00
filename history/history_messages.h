// What the history processor tells the operator: the usage text and its three
// error boxes, written on the console in their colours.
#pragma once

#include <string_view>

namespace history {

// The usage text, shown for no parameter at all and once for every usage
// letter given.
void ShowHistoryUsage();

// Errors 1 (bad /D value) and 2 (no history file) end the run: the result is
// the exit code to end with. Error 3 (a printer write failed) only tells, and
// the run goes on: the result is 0.
int ShowHistoryError(int code);

// A printout lost because the spooler could not be started: error 3's heading,
// then what is missing and the package that brings it. The run goes on.
void ShowSpoolerMissing();

// The letters that ask for the usage text, in the order they are looked for:
// every letter but D, P and W, and "?".
constexpr std::string_view kUsageLetters = "?HABCEFGIJKLMNOQRSTUVXYZ";

}  // namespace history
