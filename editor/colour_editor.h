// The colour editor: an item chosen from the list, then its text, background,
// line and header colours picked on the colour screen (drawn by
// toolkit/colour_screen.h).
#pragma once
#include <cstdint>
#include "editor/vs6_state.h"
namespace editor {
void ChooseItemForColours(Vs6State& state);
void ColourMenu(Vs6State& state, int n);
void PickItemColour(Vs6State& state, int n, int kind);
}  // namespace editor
