// The main menu, from which every interactive flow of the editor starts.
#pragma once
#include "editor/vs6_state.h"
namespace editor {
// The hub of an interactive run: eight buttons; returns when the operator quits.
void MainMenu(Vs6State& state);
}  // namespace editor
