// vs6 /D: the whole news database removed after a question.
#pragma once

#include "editor/vs6_state.h"

namespace editor {

// After the confirmation, removes the run's database file; N, or the end of
// input, keeps it. Gives the exit code of the run: 0, or the DOS error number
// of a delete that failed.
int DeleteAllItems(Vs6State& state);

}  // namespace editor
