// The editor's usage text (vs6 /?).
#pragma once

namespace toolkit {

// A summary of the editor's switches /L, /?, /W, /V, /D, written on the console.
void ShowUsage();

}  // namespace toolkit
