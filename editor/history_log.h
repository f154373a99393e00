// The history file as the editor sees it: opened (created when missing) at
// start-up while the option is on, switched on and off from the setup screen,
// and one record appended per saved item, each append under the shared lock.
#pragma once
#include "common/history_file.h"
#include "editor/vs6_state.h"
namespace editor {
void OpenHistoryAtStartup(Vs6State& state);
void SwitchHistoryOn(Vs6State& state);
void SwitchHistoryOff(Vs6State& state);
// Returns success; a failure has been reported (ReportFileProblem).
bool AppendHistory(Vs6State& state, const common::HistoryEntry& entry);
}  // namespace editor
