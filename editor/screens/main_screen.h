// The main menu's screen and its buttons. Their positions are fixed here; the
// look is ours.
#pragma once

#include <cstdint>

#include "toolkit/buttons.h"

namespace editor::screens {

// The main menu's buttons, in the panel's window (10, 6)-(70, 20).
enum class MainAction : uint8_t { Add, Delete, Edit, View, Colours, Write, Setup, Quit };
const toolkit::ButtonRow& MainMenuButtons();

// The main screen with the eight buttons; leaves the window at (10, 6)-(70, 20).
void DrawMainScreen();

}  // namespace editor::screens
