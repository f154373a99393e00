// The saved-screen and box services of the editor, and the screen's characters
// read back. "Screen" coordinates are whole-screen cells. The cursor, the colours
// and the text window are the console's own (platform/console/console.h); the mouse, the
// help and the start-up steps have headers of their own.
#pragma once

#include <cstdint>

namespace toolkit {

uint8_t ReadScreenChar(uint16_t column, uint16_t row);  // screen
void MoveTextCursor(uint16_t column, uint16_t row);     // screen
void SaveScreen(uint16_t slot);                         // characters and colours; slot 1 is used
void RestoreScreen(uint16_t slot);
// A frame from (x1, y1) to (x2, y2) in fg on bg, the inside cleared; the screen
// under it is kept so that CloseInfoBox can put it back.
void DrawBox(uint8_t x1, uint8_t y1, uint8_t x2, uint8_t y2, uint8_t fg, uint8_t bg, uint8_t style);
void CloseInfoBox();

// Forgets every saved screen and box (each run of the editor starts so).
void ResetScreenServices();

}  // namespace toolkit
