// The colour editor's screen and its sample of an item's colours. The colour
// editor's flow is the editor's (editor/colour_editor.h).
#pragma once

#include <cstdint>

#include "common/news_file.h"
#include "toolkit/buttons.h"

namespace editor::screens {

// The colour editor's buttons: the colour each button changes; 0 is Quit.
enum class ColourKind : uint8_t { Text = 1, Back = 2, Line = 3, Header = 4 };
inline constexpr uint8_t kColourQuit = 0;
const toolkit::ButtonRow& ColourButtons();

// The colour editor's screen with its five buttons; leaves the window's top left at (1, 3).
void DrawColourScreen();
// The item's four colours shown on the colour screen.
void ShowColourSample(const common::NewsItem& item);

}  // namespace editor::screens
