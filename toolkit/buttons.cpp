// Buttons: a face with its caption centred and a half-block shadow below and to
// the right; pressed, the face moves one column right onto its shadow.

#include "toolkit/buttons.h"

#include <string>

#include "platform/console/console.h"
#include "toolkit/screen_parts.h"
#include "toolkit/video_writer.h"

namespace toolkit {
namespace {

// Pads the caption with spaces to exactly the button's width and cuts one that is too long. An odd
// space left over goes to the right: "Quit" in 9 columns starts after (9 - 4) / 2 = 2 spaces and
// has 3 behind it.
std::string Face(int width, std::string_view caption) {
  const size_t w = static_cast<size_t>(width);
  if (caption.size() > w) caption = caption.substr(0, w);
  std::string face(w, ' ');
  face.replace((w - caption.size()) / 2, caption.size(), caption);
  return face;
}

// A button of the given width at screen cell (sx, sy), raised.
void ButtonAt(int sx, int sy, int width, const ButtonStyle& style, std::string_view caption) {
  if (width <= 0) return;
  const uint8_t shadow = platform::MakeAttribute(style.shadow, style.surface);
  parts::Put(sx, sy, platform::MakeAttribute(style.text, style.button), Face(width, caption));
  parts::Put(sx + width, sy, shadow, std::string(1, parts::kLowerHalf));
  parts::Put(sx, sy + 1, platform::MakeAttribute(style.surface, style.surface), " ");
  parts::Put(sx + 1, sy + 1, shadow, std::string(static_cast<size_t>(width), parts::kUpperHalf));
}

// The same button pressed in; it has no shadow.
void PressedButtonAt(int sx, int sy, int width, const ButtonStyle& style, std::string_view caption) {
  if (width <= 0) return;
  const uint8_t surface = platform::MakeAttribute(style.surface, style.surface);
  parts::Put(sx, sy, surface, " ");
  parts::Put(sx + 1, sy, platform::MakeAttribute(style.text, style.button), Face(width, caption));
  parts::Put(sx, sy + 1, surface, std::string(static_cast<size_t>(width) + 1, ' '));
}

}  // namespace

void DrawButtonRow(const ButtonRow& row) {
  for (const Button& b : row.buttons) ButtonAt(row.Column(b), row.Row(b), b.width, row.style, b.caption);
}

void AnimateButton(const ButtonRow& row, const Button& b) {
  PressedButtonAt(row.Column(b), row.Row(b), b.width, row.style, b.caption);
  if (b.slowPress) platform::Con().PaceAnimation(40);
  ButtonAt(row.Column(b), row.Row(b), b.width, row.style, b.caption);
  platform::Con().PaceAnimation(40);
}

}  // namespace toolkit
