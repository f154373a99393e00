// Buttons: a face with its caption centred and a half-block shadow below and to
// the right; pressed, the face moves one column right onto its shadow.

#include "toolkit/buttons.h"

#include <string>

#include "toolkit/screen_parts.h"
#include "toolkit/video_writer.h"

namespace toolkit {
namespace {

std::string Face(int width, std::string_view caption) {
  const size_t w = static_cast<size_t>(width);
  if (caption.size() > w) caption = caption.substr(0, w);
  std::string face(w, ' ');
  face.replace((w - caption.size()) / 2, caption.size(), caption);
  return face;
}

}  // namespace

namespace parts {

void ButtonAt(int sx, int sy, int width, uint8_t textColour, uint8_t buttonColour, uint8_t surfaceColour,
              uint8_t shadowColour, std::string_view caption) {
  if (width <= 0) return;
  const uint8_t shadow = CellAttr(shadowColour, surfaceColour);
  parts::Put(sx, sy, CellAttr(textColour, buttonColour), Face(width, caption));
  parts::Put(sx + width, sy, shadow, std::string(1, parts::kLowerHalf));
  parts::Put(sx, sy + 1, CellAttr(surfaceColour, surfaceColour), " ");
  parts::Put(sx + 1, sy + 1, shadow, std::string(static_cast<size_t>(width), parts::kUpperHalf));
}

void PressedButtonAt(int sx, int sy, int width, uint8_t textColour, uint8_t buttonColour, uint8_t surfaceColour,
                     std::string_view caption) {
  if (width <= 0) return;
  const uint8_t surface = CellAttr(surfaceColour, surfaceColour);
  parts::Put(sx, sy, surface, " ");
  parts::Put(sx + 1, sy, CellAttr(textColour, buttonColour), Face(width, caption));
  parts::Put(sx, sy + 1, surface, std::string(static_cast<size_t>(width) + 1, ' '));
}

}  // namespace parts

void DrawButton(uint8_t x, uint8_t y, uint8_t width, uint8_t textColour, uint8_t buttonColour,
                uint8_t surfaceColour, uint8_t shadowColour, std::string_view caption) {
  parts::ButtonAt(parts::ScreenX(x), parts::ScreenY(y), width, textColour, buttonColour, surfaceColour,
                  shadowColour, caption);
}

void DrawButtonPressed(uint8_t x, uint8_t y, uint8_t width, uint8_t textColour, uint8_t buttonColour,
                       uint8_t surfaceColour, std::string_view caption) {
  parts::PressedButtonAt(parts::ScreenX(x), parts::ScreenY(y), width, textColour, buttonColour, surfaceColour,
                         caption);
}

}  // namespace toolkit
