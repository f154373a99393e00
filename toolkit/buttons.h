// The editor's buttons, raised and pressed in. Positions and sizes that the
// menus rely on are the callers'; the look is ours.
#pragma once

#include <cstdint>
#include <string_view>

namespace toolkit {

// A button over columns x to x + width - 1 of window row y.
void DrawButton(uint8_t x, uint8_t y, uint8_t width, uint8_t textColour, uint8_t buttonColour, uint8_t surfaceColour,
                uint8_t shadowColour, std::string_view caption);
// The same button pressed in; callers draw it, then DrawButton, wait 40 ms and act.
void DrawButtonPressed(uint8_t x, uint8_t y, uint8_t width, uint8_t textColour, uint8_t buttonColour,
                       uint8_t surfaceColour, std::string_view caption);

namespace parts {
// The same two at screen cells, for the toolkit's own screens.
void ButtonAt(int sx, int sy, int width, uint8_t textColour, uint8_t buttonColour, uint8_t surfaceColour,
              uint8_t shadowColour, std::string_view caption);
void PressedButtonAt(int sx, int sy, int width, uint8_t textColour, uint8_t buttonColour, uint8_t surfaceColour,
                     std::string_view caption);
}  // namespace parts

}  // namespace toolkit
