// PLACEHOLDER: not built yet; replaced by the real flow.
#include "editor/history_log.h"

namespace editor {
void OpenHistoryAtStartup(Vs6State&) {}
void SwitchHistoryOn(Vs6State&) {}
void SwitchHistoryOff(Vs6State&) {}
bool AppendHistory(Vs6State&, const common::HistoryEntry&) { return true; }
}  // namespace editor
