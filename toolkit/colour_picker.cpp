// The colour picker: a box of swatches over the colour screen. Arrow keys move
// the selection, Enter or Esc takes the colour under it, a click on a swatch
// takes that colour. The screen under the box is put back afterwards.

#include "toolkit/colour_picker.h"

#include <string>

#include "platform/console/console.h"
#include "platform/console/keys.h"
#include "toolkit/colour_names.h"
#include "toolkit/mouse_services.h"
#include "toolkit/screen_parts.h"
#include "toolkit/screen_services.h"
#include "toolkit/video_writer.h"

namespace toolkit {
namespace {

using platform::Con;
namespace keys = platform::keys;

constexpr int kPerRow = 8;
// One column more than a swatch is wide, which leaves a blank column between neighbours. The
// eighth swatch covers columns 72 to 76, inside the box's right edge at 79.
constexpr int kPitch = 6;
constexpr int kSwatchWidth = 5;
constexpr int kBoxLeft = 28, kBoxRight = 79, kBoxTop = 12;
constexpr int kFirstSwatchX = kBoxLeft + 2;

// `rows` must equal count / kPerRow, because the name line and the box's bottom are placed from it
// while the swatches are placed from their colour numbers.
struct PickerLayout {
  int count;
  int rows;
  int SwatchX(int colour) const { return kFirstSwatchX + (colour % kPerRow) * kPitch; }
  // A row of swatches takes three lines: blocks, number, blank. Colour 10 is in column 2 of the
  // second row, at x = 30 + 2 * 6 = 42 and y = 14 + 3 = 17.
  int SwatchY(int colour) const { return kBoxTop + 2 + (colour / kPerRow) * 3; }
  int NameY() const { return kBoxTop + 2 + rows * 3; }
  int BoxBottom() const { return NameY() + 2; }
};

void DrawSwatch(const PickerLayout& layout, int colour, bool selected) {
  using namespace parts;
  const int x = layout.SwatchX(colour);
  const int y = layout.SwatchY(colour);
  const uint8_t frame = selected ? platform::MakeAttribute(15, 0) : platform::MakeAttribute(0, 0);
  // An unselected swatch writes blanks here, which wipes the brackets left from when it was
  // selected.
  Put(x, y, frame, selected ? "[" : " ");
  Put(x + 1, y, SwatchAttr(static_cast<uint8_t>(colour)), std::string(3, SwatchChar(static_cast<uint8_t>(colour))));
  Put(x + 4, y, frame, selected ? "]" : " ");
  std::string number = Decimal(colour);
  PutCentred(x, x + kSwatchWidth - 1, y + 1, selected ? platform::MakeAttribute(14, 0) : platform::MakeAttribute(7, 0),
             number);
}

void DrawSelection(const PickerLayout& layout, int selected) {
  using namespace parts;
  for (int c = 0; c < layout.count; ++c) DrawSwatch(layout, c, c == selected);
  // The name line is cleared first, since a short name such as "Red (4)" would leave the ends of a
  // longer one standing.
  ClearArea(kBoxLeft + 1, layout.NameY(), kBoxRight - 1, layout.NameY(), 7, 0);
  PutCentred(kBoxLeft + 1, kBoxRight - 1, layout.NameY(), platform::MakeAttribute(15, 0),
             Join({ColourName(static_cast<uint8_t>(selected)), " (", Decimal(selected), ")"}));
}

// Both the blocks and the number line count as the swatch. The gap column and the blank line
// belong to none and give -1.
int SwatchUnder(const PickerLayout& layout, int column, int row) {
  for (int c = 0; c < layout.count; ++c) {
    const int x = layout.SwatchX(c);
    const int y = layout.SwatchY(c);
    if (column >= x && column < x + kSwatchWidth && (row == y || row == y + 1)) return c;
  }
  return -1;
}

int Moved(const PickerLayout& layout, int selected, uint8_t scan) {
  int next = selected;
  switch (scan) {
    case keys::kLeft: next = selected - 1; break;
    case keys::kRight: next = selected + 1; break;
    case keys::kUp: next = selected - kPerRow; break;
    case keys::kDown: next = selected + kPerRow; break;
    case keys::kHome: next = 0; break;
    case keys::kEnd: next = layout.count - 1; break;
    default: break;
  }
  // A move off the grid is refused, not clamped: Up from 3 would be -5 and stays on 3. Left and
  // Right do cross row ends, so Right from 7 goes to 8 when there are 16 colours.
  if (next < 0 || next >= layout.count) return selected;
  return next;
}

}  // namespace

uint8_t PickColourFrom(uint8_t kind, uint8_t start) {
  using namespace parts;
  const PickerLayout layout{kind == 1 ? 16 : 8, kind == 1 ? 2 : 1};
  const bool cursorWasVisible = Con().display().cursorVisible;
  Con().ShowCursor(false);
  DrawBox(kBoxLeft, kBoxTop, kBoxRight, static_cast<uint8_t>(layout.BoxBottom()), 15, 0, 2);
  PutCentred(kBoxLeft, kBoxRight, kBoxTop, platform::MakeAttribute(14, 0),
             kind == 1 ? " Pick a colour " : " Pick a background colour ");
  PutCentred(kBoxLeft, kBoxRight, layout.BoxBottom(), platform::MakeAttribute(7, 0),
             std::string(" ") + static_cast<char>(0x1B) + static_cast<char>(0x1A) + static_cast<char>(0x18) +
                 static_cast<char>(0x19) + " move   Enter or click picks ");
  // With 8 colours a start of 12 falls back to 0.
  int selected = start < layout.count ? start : 0;
  DrawSelection(layout, selected);
  ShowMouse();
  // Each pass polls the mouse, then the keyboard, as the menus do.
  for (;;) {
    uint16_t buttons = 0, column = 0, row = 0;
    MouseStatus(0, buttons, column, row);
    if (buttons > 0) {
      const int hit = SwatchUnder(layout, column, row);
      if (hit >= 0) {
        selected = hit;
        break;
      }
    }
    if (!Con().KeyPressed()) {
      // Sleeps only while no button is down. With one held the loop keeps polling, so dragging
      // onto a swatch picks it.
      if (buttons == 0) Con().WaitForInput();
      continue;
    }
    const uint8_t key = Con().ReadKey();
    if (key == keys::kEnter || key == keys::kEsc) break;
    // An arrow key arrives as two reads, kExtended and then the scan code, which the next line
    // takes. Other plain keys are ignored.
    if (key != keys::kExtended) continue;
    const int next = Moved(layout, selected, Con().ReadKey());
    if (next != selected) {
      selected = next;
      // The pointer is off while the cells under it change, and a refused move redraws nothing.
      HideMouse();
      DrawSelection(layout, selected);
      ShowMouse();
    }
  }
  // The pointer goes back to the state the caller left it in: its hide before
  // the call is matched by our show above.
  HideMouse();
  CloseInfoBox();
  // The cursor comes back only if it was showing on entry.
  if (cursorWasVisible) Con().ShowCursor(true);
  return static_cast<uint8_t>(selected);
}

}  // namespace toolkit
