// The editor's switches, written once for both of its summaries: vs6 /? on
// the console and vs6 --help.
#pragma once

#include <string>

namespace editor {

// The switches /L, /?, /W, /V, /D with what each does, one line each (two for
// /L), every line ending in a newline.
std::string SwitchSummary();

// vs6 /?: the version and the switches, written on the console so that they
// also show in a batch run.
void ShowUsage();

}  // namespace editor
