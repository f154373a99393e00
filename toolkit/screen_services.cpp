// Saved screens, boxes and the screen's characters, on the console and the
// video memory.

#include "toolkit/screen_services.h"

#include <algorithm>
#include <array>
#include <vector>

#include "platform/console/cells.h"
#include "platform/console/console.h"
#include "toolkit/video_writer.h"

namespace toolkit {
namespace {

using platform::Con;

// A copy of the screen with where the cursor stood.
struct SavedScreen {
  // RestoreScreen ignores a slot until SaveScreen has set this. Restoring leaves it set, so one
  // save can be restored repeatedly.
  bool used = false;
  platform::CellBuffer cells;
  int cursorColumn = 1;  // screen cells
  int cursorRow = 1;
};

// Slot numbers 0 to 4 index the array directly, hence the extra entry; saving or restoring slot 5
// or above does nothing.
constexpr uint16_t kSlots = 4;
std::array<SavedScreen, kSlots + 1>& Slots() {
  static std::array<SavedScreen, kSlots + 1> slots;
  return slots;
}

// What lay under an information box. Boxes may nest; the last one drawn is the
// first closed.
struct SavedBox {
  int x1, y1, x2, y2;
  std::vector<uint8_t> bytes;  // character and attribute pairs, row by row
  int cursorColumn, cursorRow;
};
std::vector<SavedBox>& Boxes() {
  static std::vector<SavedBox> boxes;
  return boxes;
}

// Window and cursor positions both count from 1, so one is taken off: a window starting at column
// 10 with the cursor at 3 gives screen column 12.
int ScreenCursorColumn() { return Con().WindowLeft() + Con().WhereX() - 1; }
int ScreenCursorRow() { return Con().WindowTop() + Con().WhereY() - 1; }

// Puts the cursor on a screen cell when the window holds it.
void PlaceCursorOnScreen(int column, int row) {
  // The inverse of the two functions above, worked out with the window in force now, which may
  // differ from the one at the time of saving.
  Con().GotoXY(column - Con().WindowLeft() + 1, row - Con().WindowTop() + 1);
}

}  // namespace

uint8_t ReadScreenChar(uint16_t column, uint16_t row) {
  // Positions outside the screen read as a space, so callers can probe past an edge.
  if (column < 1 || column > platform::kScreenColumns || row < 1 || row > platform::kScreenRows) return ' ';
  return platform::VideoMemory().Char(column, row);
}

void MoveTextCursor(uint16_t column, uint16_t row) { PlaceCursorOnScreen(column, row); }

void SaveScreen(uint16_t slot) {
  if (slot > kSlots) return;
  SavedScreen& s = Slots()[slot];
  s.used = true;
  s.cells = platform::VideoMemory();
  s.cursorColumn = ScreenCursorColumn();
  s.cursorRow = ScreenCursorRow();
}

void RestoreScreen(uint16_t slot) {
  if (slot > kSlots || !Slots()[slot].used) return;
  const SavedScreen& s = Slots()[slot];
  platform::VideoMemory() = s.cells;
  PlaceCursorOnScreen(s.cursorColumn, s.cursorRow);
}

void DrawBox(uint8_t x1, uint8_t y1, uint8_t x2, uint8_t y2, uint8_t fg, uint8_t bg, uint8_t style) {
  SavedBox box;
  // The saved rectangle is ordered and clamped to the screen, so the loops below read only real
  // cells: corners 70 and 90 save columns 70 to 80.
  box.x1 = std::clamp<int>(std::min(x1, x2), 1, platform::kScreenColumns);
  box.x2 = std::clamp<int>(std::max(x1, x2), 1, platform::kScreenColumns);
  box.y1 = std::clamp<int>(std::min(y1, y2), 1, platform::kScreenRows);
  box.y2 = std::clamp<int>(std::max(y1, y2), 1, platform::kScreenRows);
  const platform::CellBuffer& cells = platform::VideoMemory();
  for (int y = box.y1; y <= box.y2; ++y) {
    for (int x = box.x1; x <= box.x2; ++x) {
      // Two bytes per cell: the title screen's box, 42 columns by 11 rows, takes 924 bytes.
      box.bytes.push_back(cells.Char(x, y));
      box.bytes.push_back(cells.Attr(x, y));
    }
  }
  box.cursorColumn = ScreenCursorColumn();
  box.cursorRow = ScreenCursorRow();
  // The cells and the cursor must be saved before the frame is drawn, or CloseInfoBox would put
  // back the box itself.
  Boxes().push_back(std::move(box));
  DrawFilledFrame(x1, y1, x2, y2, fg, bg, style);
}

void CloseInfoBox() {
  if (Boxes().empty()) return;
  const SavedBox box = std::move(Boxes().back());
  Boxes().pop_back();
  platform::CellBuffer& cells = platform::VideoMemory();
  // Steps through the pairs in the row-by-row order DrawBox stored them. Boxes must close newest
  // first, since a nested box's saved cells include parts of the box beneath it.
  size_t i = 0;
  for (int y = box.y1; y <= box.y2; ++y) {
    for (int x = box.x1; x <= box.x2; ++x, i += 2) cells.Set(x, y, box.bytes[i], box.bytes[i + 1]);
  }
  PlaceCursorOnScreen(box.cursorColumn, box.cursorRow);
}

// Forgets saved screens and boxes (a fresh start of the services).
void ResetScreenServices() {
  // Clearing the flag is enough to disable a slot; its old cells stay until the next save. Neither
  // step redraws anything, so an open box remains visible.
  for (SavedScreen& s : Slots()) s.used = false;
  Boxes().clear();
}

}  // namespace toolkit
