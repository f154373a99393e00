// The mouse as the editor's driver offered it: reset, a show/hide counter,
// a text range and a status poll.
#include "toolkit/mouse_services.h"

#include <algorithm>

#include "platform/console/backend.h"
#include "platform/console/console.h"

namespace toolkit {
namespace {

using platform::Con;

struct MouseDriver {
  // The driver's visibility counter: 0 shows the pointer, below 0 hides it.
  int counter = -1;
  uint16_t columns = 80;
  uint16_t rows = 25;
};

MouseDriver& Driver() {
  static MouseDriver driver;
  return driver;
}

bool MousePresent() { return Con().backend().MousePresent(); }

void UpdatePointer() { Con().SetPointerVisible(MousePresent() && Driver().counter >= 0); }

}  // namespace

int16_t MouseReset() {
  Driver() = MouseDriver{};
  UpdatePointer();
  return MousePresent() ? -1 : 0;
}

void ShowMouse() {
  if (!MousePresent()) return;
  if (Driver().counter < 0) ++Driver().counter;
  UpdatePointer();
}

void HideMouse() {
  if (!MousePresent()) return;
  --Driver().counter;
  UpdatePointer();
}

void MouseTextRange(uint16_t columns, uint16_t rows) {
  if (!MousePresent()) return;
  Driver().columns = std::max<uint16_t>(columns, 1);
  Driver().rows = std::max<uint16_t>(rows, 1);
}

void MouseStatus(uint16_t /*button*/, uint16_t& buttons, uint16_t& column, uint16_t& row) {
  if (!MousePresent()) {
    buttons = column = row = 0;
    return;
  }
  const platform::MouseState m = Con().Mouse();
  buttons = m.buttons;
  // The pointer stays inside the text range; 0 means it has not been seen yet.
  column = std::min(m.column, Driver().columns);
  row = std::min(m.row, Driver().rows);
}

}  // namespace toolkit
