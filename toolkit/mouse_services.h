// The mouse as the editor's DOS mouse driver offered it, on the console's
// mouse. Without a mouse these do nothing and MouseStatus reports no button.
#pragma once

#include <cstdint>

namespace toolkit {

int16_t MouseReset();  // -1 when a mouse answers, else 0
void ShowMouse();      // the driver's counter: shows never go above visible
void HideMouse();      // one hide hides, however many shows came before
void MouseTextRange(uint16_t columns, uint16_t rows);
// button is always 0; column and row are the pointer's screen cell; buttons is
// above 0 while a button is held.
void MouseStatus(uint16_t button, uint16_t& buttons, uint16_t& column, uint16_t& row);

}  // namespace toolkit
