// Cursor, colour, saved-screen and box services of the editor. "Window"
// coordinates are relative to the console's current text window; "screen"
// coordinates are whole-screen cells. All drawing goes through the console or
// the direct video writer onto platform::VideoMemory(). The mouse, the help and
// the start-up steps have headers of their own.
#pragma once

#include <cstdint>

namespace toolkit {

void GotoCell(uint8_t x, uint8_t y);  // window
uint8_t CursorColumn();               // window
uint8_t CursorRow();                  // window
uint8_t ReadScreenChar(uint16_t column, uint16_t row);  // screen
void MoveTextCursor(uint16_t column, uint16_t row);     // screen
void SetForeground(uint8_t colour);
void SetBackground(uint8_t colour);
// On (at start-up): background colours 8-15 bright, not blinking; off (at
// shutdown, and when the command-line viewer ends): blinking back.
void SetBrightBackground(bool on);
void SaveScreen(uint16_t slot);     // characters and colours; slot 1 is used
void RestoreScreen(uint16_t slot);
void HideCursor();
void ShowCursor();
void CursorNormalShape();
void CursorInsertShape();
void CursorPromptShape();
// A frame from (x1, y1) to (x2, y2) in fg on bg, the inside cleared; the screen
// under it is kept so that CloseInfoBox can put it back.
void DrawBox(uint8_t x1, uint8_t y1, uint8_t x2, uint8_t y2, uint8_t fg, uint8_t bg, uint8_t style);
void CloseInfoBox();
bool VgaPresent();  // a terminal of at least 80 x 25 with colour; true without a terminal

// Forgets every saved screen and box (each run of the editor starts so).
void ResetScreenServices();

}  // namespace toolkit
