// The main menu's screen. Its button positions are fixed here; the look is ours.
#pragma once

namespace toolkit {

// The main screen with the eight buttons; leaves the window at (10, 6)-(70, 20).
void DrawMainScreen();

}  // namespace toolkit
