// The colour editor: an item chosen from the list, then its text, background,
// line and header colours picked on the colour screen (drawn by
// editor/screens/colour_screen.h).
#pragma once
#include <cstdint>
#include "editor/screens/colour_screen.h"
#include "editor/vs6_state.h"
namespace editor {
using screens::ColourKind;
void ChooseItemForColours(Vs6State& state);
void ColourMenu(Vs6State& state, int n);
// The picker, opened on the item's colour of that kind; its answer goes into
// the item at once and the sample is drawn again.
void PickItemColour(Vs6State& state, int n, ColourKind kind);
}  // namespace editor
