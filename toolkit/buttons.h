// Buttons, raised and pressed in, in rows. Each button of a menu screen is one
// entry of its screen's row, and that entry both draws the button and answers
// whether a click hits it, so the two can never drift apart. The rows of the
// editor's screens stand beside those screens (editor/screens/); the editor
// runs them (editor/button_menu.h). The look is ours.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace toolkit {

struct ButtonStyle {
  uint8_t text, button, surface, shadow;
};

struct Button {
  std::string_view caption;
  uint8_t key;   // the upper-case key that fires it; 0: the mouse only
  uint8_t x, y;  // in the screen's window
  uint8_t width;
  bool slowPress;  // a 40 ms pause between drawn pressed and drawn released too
  uint8_t action;  // what it does, in the terms of its screen (the enums below)
};

struct ButtonRow {
  int left, top;  // the screen cell of the window's top left
  ButtonStyle style;
  std::span<const Button> buttons;

  int Column(const Button& b) const { return left + b.x - 1; }
  int Row(const Button& b) const { return top + b.y - 1; }
  // A click on screen cell (column, row) lands on the button.
  bool Hits(const Button& b, int column, int row) const {
    return row == Row(b) && column >= Column(b) && column < Column(b) + b.width;
  }
};

// Every button of the row drawn released.
void DrawButtonRow(const ButtonRow& row);
// The press animation: drawn pressed, drawn released, 40 ms (with a slow press
// 40 ms between the two as well).
void AnimateButton(const ButtonRow& row, const Button& b);

}  // namespace toolkit
