#pragma once
#include <cstdint>
#include "editor/vs6_state.h"
namespace editor {
void ChooseItemForColours(Vs6State& state);
void ColourMenu(Vs6State& state, int n);
void PickItemColour(Vs6State& state, int n, int kind);
}  // namespace editor
