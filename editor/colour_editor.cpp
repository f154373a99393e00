// The four colours of one item, each picked from the toolkit's picker and put
// into the item at once, with the sample redrawn after every pick.
#include "editor/colour_editor.h"

#include <array>
#include <string_view>

#include "editor/item_editor.h"
#include "editor/item_editor_internal.h"
#include "platform/console.h"
#include "platform/keys.h"
#include "toolkit/buttons.h"
#include "toolkit/colour_picker.h"
#include "toolkit/colour_screen.h"
#include "toolkit/help_viewer.h"
#include "toolkit/mouse_services.h"
#include "toolkit/screen_services.h"

namespace editor {
namespace {

struct ColourButton {
  std::string_view caption;
  uint8_t key;
  uint8_t y;          // window row; the window starts at screen row 3
  uint16_t screenRow;  // hit area, columns 4 to 25
  int kind;           // for PickItemColour; 0 is Quit
};

constexpr std::array<ColourButton, 5> kButtons{{
    {"Foreground Colour", 'F', 3, 5, 1},
    {"Background Colour", 'B', 6, 8, 2},
    {"Line Colour", 'L', 9, 11, 3},
    {"Header Colour", 'H', 12, 14, 4},
    {"Quit", 'Q', 15, 17, 0},
}};

bool Fires(const InputState& in, const ColourButton& b) {
  if (in.LastKey == b.key) return true;
  return in.MouseButtons > 0 && in.MouseRow == b.screenRow && in.MouseColumn >= 4 && in.MouseColumn <= 25;
}

void DrawScreen(Vs6State& state, int n) {
  toolkit::DrawColourScreen();
  toolkit::ShowColourSample(state.table.Item(n));
}

}  // namespace

void ChooseItemForColours(Vs6State& state) {
  ChooseNewsItem(state, "Choose the news item to edit or 0 to continue", [&state](int n) {
    toolkit::SetBackground(0);
    platform::Con().ClrScr();
    ColourMenu(state, n);
  });
}

void ColourMenu(Vs6State& state, int n) {
  auto& con = platform::Con();
  auto& in = state.input;
  if (n < 1 || n > state.table.ItemCount) return;
  // A letter typed before this screen (one that fired nothing in the main
  // menu) must not fire a button here.
  in.LastKey = ' ';

  toolkit::HideCursor();
  toolkit::HideMouse();
  DrawScreen(state, n);
  toolkit::ShowMouse();
  while (in.LastKey != 'Q') {
    toolkit::ShowMouse();
    toolkit::MouseStatus(0, in.MouseButtons, in.MouseColumn, in.MouseRow);
    if (con.KeyPressed()) {
      in.LastKey = con.ReadKey();
      if (in.LastKey == platform::keys::kExtended && con.ReadKey() == platform::keys::kF1) {
        toolkit::HideMouse();
        con.Window(1, 3, 80, 24);
        toolkit::ShowHelp(6);
        detail::UseWholeScreen();
        DrawScreen(state, n);
        toolkit::ShowMouse();
      }
      in.LastKey = detail::UpCase(in.LastKey);
      if (con.InputAtEnd()) in.LastKey = 'Q';
    }
    for (const auto& b : kButtons) {
      if (!Fires(in, b)) continue;
      toolkit::HideMouse();
      toolkit::DrawButtonPressed(4, b.y, 22, 0, 7, 0, b.caption);
      toolkit::DrawButton(4, b.y, 22, 0, 7, 0, 8, b.caption);
      con.Delay(40);
      if (b.kind != 0) {
        // The picker may set its own window and colours; the buttons below
        // are drawn in the colour screen's.
        detail::ConsoleKeeper keep;
        PickItemColour(state, n, b.kind);
      }
      toolkit::ShowMouse();
      in.LastKey = b.kind == 0 ? 'Q' : ' ';
    }
  }
  in.LastKey = ' ';
  toolkit::ShowCursor();
  toolkit::HideMouse();
}

void PickItemColour(Vs6State& state, int n, int kind) {
  common::NewsItem& item = state.table.Item(n);
  switch (kind) {
    case 1:
      item.TextColour = toolkit::PickColour(1);
      break;
    case 2:
      item.BackColour = toolkit::PickColour(0);
      break;
    case 3:
      item.LineColour = toolkit::PickColour(1);
      break;
    case 4:
      item.HeaderColour = toolkit::PickColour(1);
      break;
    default:
      return;
  }
  toolkit::ShowColourSample(item);
}

}  // namespace editor
