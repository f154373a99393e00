// The instruction line at the top of every screen of the editor.
#pragma once

#include <string_view>

namespace toolkit {

// The instruction line across the top two rows, with the close mark at screen
// cell (2, 1), which the main menu and the viewer take as Quit; drawn with the
// whole screen as the text window.
void ShowTitleLine(std::string_view text);

}  // namespace toolkit
