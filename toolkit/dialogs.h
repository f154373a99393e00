// Screens, buttons and dialogs of the editor. Positions and sizes that the menus
// rely on are fixed here (the menus' buttons in toolkit/button_row.h); the look
// is ours. One source a screen: title_line.cpp, main_screen.cpp,
// editor_screen.cpp, setup_screen_draw.cpp, colour_screen.cpp (with the
// sample), news_item_page.cpp, buttons.cpp, colour_picker.cpp, usage.cpp.
#pragma once

#include <cstdint>
#include <string_view>

#include "common/config_file.h"
#include "common/news_file.h"

namespace toolkit {

// The instruction line across the top two rows, with the close mark at screen
// cell (2, 1); drawn with the whole screen as the text window.
void ShowTitleLine(std::string_view text);
// The main screen with the eight buttons; leaves the window at (10, 6)-(70, 20).
void DrawMainScreen();
// The item editor's screen with its header field, text area blank; leaves the
// window at (1, 3)-(80, 24).
void DrawEditorScreen();
// The setup screen with the current settings and its ten buttons; leaves the
// window's top left at (1, 3).
void DrawSetupScreen(const common::ConfigRecord& config);
// The colour editor's screen with its five buttons; leaves the window's top left at (1, 3).
void DrawColourScreen();
// The viewer page of item n as the callers see it in the bulletin, with the
// buttons "<", ">" and "Quit" at columns 3, 16 and 29 of row 23, 9 wide.
void ShowNewsItem(const common::NewsTable& table, const common::ConfigRecord& config, int n);
// The item's four colours shown on the colour screen.
void ShowColourSample(const common::NewsItem& item);

// A button over columns x to x + width - 1 of window row y.
void DrawButton(uint8_t x, uint8_t y, uint8_t width, uint8_t textColour, uint8_t buttonColour,
                uint8_t surfaceColour, uint8_t shadowColour, std::string_view caption);
void DrawButtonPressed(uint8_t x, uint8_t y, uint8_t width, uint8_t textColour, uint8_t buttonColour,
                       uint8_t surfaceColour, std::string_view caption);

// The colour the operator picks: 0-15 when kind is 1, 0-7 when kind is 0.
// Arrow keys, Home and End move the selection, Enter or Esc takes the colour
// under it, a click on a swatch takes that colour. The selection starts on 0.
uint8_t PickColour(uint8_t kind);
// The same with the selection starting on a given colour (out of range: 0).
// The colour editor opens it on the colour being changed, so that leaving at
// once keeps that colour.
uint8_t PickColourFrom(uint8_t kind, uint8_t start);

// A summary of the editor's switches /L, /?, /W, /V, /D, written on the console.
void ShowUsage();

}  // namespace toolkit
