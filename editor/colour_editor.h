#pragma once
#include <cstdint>
#include "editor/vs6_state.h"
#include "toolkit/button_row.h"
namespace editor {
using toolkit::ColourKind;
void ChooseItemForColours(Vs6State& state);
void ColourMenu(Vs6State& state, int n);
// The picker, opened on the item's colour of that kind; its answer goes into
// the item at once and the sample is drawn again.
void PickItemColour(Vs6State& state, int n, ColourKind kind);
}  // namespace editor
