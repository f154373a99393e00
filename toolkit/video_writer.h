// The direct video writer: stores characters and attributes straight into the
// screen's cell buffer (platform::VideoMemory), which is this system's text
// video memory, instead of going through the console. A terminal has no display
// adapter to find or to wait for, so the writer needs no start: its target is
// the screen from the first store.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/console/pc_colours.h"

namespace toolkit {

// Where WriteAt and everything built on it store: the screen's cells, unless a
// caller points it at another buffer of the same layout (80 x 25 character and
// attribute pairs).
uint8_t*& ScreenTarget();

// The low-level store; x, y from 1, columns cells per row, no clipping.
void FastWrite(uint8_t* target, uint8_t columns, uint8_t x, uint8_t y, uint8_t attr, std::string_view text);

// Screen routines on ScreenTarget, 80 cells per row, screen cells.
void WriteAt(uint8_t x, uint8_t y, uint8_t attr, std::string_view text);  // at most 80 characters
void WriteAtColours(uint8_t x, uint8_t y, uint8_t fg, uint8_t bg, std::string_view text);
std::string RepeatChar(uint8_t count, char ch);  // a count above 80 gives one copy
void ClearArea(int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint8_t fg, uint8_t bg);
void DrawFrame(int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint8_t fg, uint8_t bg, uint8_t style);
void DrawFilledFrame(int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint8_t fg, uint8_t bg, uint8_t style);

}  // namespace toolkit
