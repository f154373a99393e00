// Buttons: a face with its caption centred and a half-block shadow below and to
// the right; pressed, the face moves one column right onto its shadow.

#include "toolkit/buttons.h"

#include <string>

#include "platform/console.h"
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

constexpr Button kMainButtons[] = {
    {"Add News Bulletin", 'A', 4, 3, 22, false, static_cast<uint8_t>(MainAction::Add)},
    {"Delete News Bulletin", 'D', 4, 6, 22, false, static_cast<uint8_t>(MainAction::Delete)},
    {"Edit News Bulletin", 'E', 4, 9, 22, false, static_cast<uint8_t>(MainAction::Edit)},
    {"View News Bulletin", 'V', 4, 12, 22, false, static_cast<uint8_t>(MainAction::View)},
    {"Colour Edit", 'C', 33, 3, 22, false, static_cast<uint8_t>(MainAction::Colours)},
    {"Write Ansi/Ascii", 'W', 33, 6, 22, false, static_cast<uint8_t>(MainAction::Write)},
    {"Setup", 'S', 33, 9, 22, false, static_cast<uint8_t>(MainAction::Setup)},
    {"Quit to OS", 'Q', 33, 12, 22, false, static_cast<uint8_t>(MainAction::Quit)},
};

constexpr Button kColourButtons[] = {
    {"Foreground Colour", 'F', 4, 3, 22, false, static_cast<uint8_t>(ColourKind::Text)},
    {"Background Colour", 'B', 4, 6, 22, false, static_cast<uint8_t>(ColourKind::Back)},
    {"Line Colour", 'L', 4, 9, 22, false, static_cast<uint8_t>(ColourKind::Line)},
    {"Header Colour", 'H', 4, 12, 22, false, static_cast<uint8_t>(ColourKind::Header)},
    {"Quit", 'Q', 4, 15, 22, false, kColourQuit},
};

constexpr Button kViewerButtons[] = {
    {"<", 0, 3, 23, 9, false, static_cast<uint8_t>(ViewerAction::Previous)},
    {">", 0, 16, 23, 9, false, static_cast<uint8_t>(ViewerAction::Next)},
    {"Quit", 'Q', 29, 23, 9, false, static_cast<uint8_t>(ViewerAction::Quit)},
};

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

const ButtonRow& MainMenuButtons() {
  static const ButtonRow row{10, 6, {0, 7, 9, 0}, kMainButtons};
  return row;
}
const ButtonRow& ColourButtons() {
  static const ButtonRow row{1, 3, {0, 7, 0, 8}, kColourButtons};
  return row;
}
const ButtonRow& ViewerButtons() {
  // Released, the viewer's buttons have a black shadow on the black page.
  static const ButtonRow row{1, 1, {0, 7, 0, 0}, kViewerButtons};
  return row;
}

}  // namespace toolkit
