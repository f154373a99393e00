// The setup screen: the board's settings in config.dat, each changed by its
// numbered button (the screen is drawn by editor/screens/setup_screen_draw.h).
#pragma once
#include "editor/vs6_state.h"
namespace editor {
void SetupMenu(Vs6State& state);
void EditSetting(Vs6State& state, int k);
}  // namespace editor
