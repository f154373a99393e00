// The colour editor's screen and its sample of an item's colours. The colour
// editor's flow is the editor's (editor/colour_editor.h).
#pragma once

#include "common/news_file.h"

namespace toolkit {

// The colour editor's screen with its five buttons; leaves the window's top left at (1, 3).
void DrawColourScreen();
// The item's four colours shown on the colour screen.
void ShowColourSample(const common::NewsItem& item);

}  // namespace toolkit
