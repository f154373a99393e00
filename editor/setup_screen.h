#pragma once
#include "editor/vs6_state.h"
namespace editor {
void SetupMenu(Vs6State& state);
void EditSetting(Vs6State& state, int k);
}  // namespace editor
