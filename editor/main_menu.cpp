// The main menu: eight buttons picked by letter or by mouse, polled without
// waiting. Every flow it starts redraws the main screen before it returns.
#include "editor/main_menu.h"

#include <array>
#include <cstdint>
#include <string_view>

#include "editor/bulletin_writer.h"
#include "editor/colour_editor.h"
#include "editor/deletion.h"
#include "editor/item_editor.h"
#include "editor/item_editor_internal.h"
#include "editor/setup_screen.h"
#include "editor/viewer.h"
#include "platform/console.h"
#include "platform/keys.h"
#include "toolkit/buttons.h"
#include "toolkit/help_viewer.h"
#include "toolkit/main_screen.h"
#include "toolkit/mouse_services.h"
#include "toolkit/screen_services.h"

namespace editor {
namespace {

constexpr int kMaxItems = common::NewsTable::kSlots;
constexpr uint8_t kButtonWidth = 22;
constexpr int kPressDelay = 40;

// DrawMainScreen leaves this window; the buttons sit at window positions in it.
constexpr int kMenuLeft = 10, kMenuTop = 6, kMenuRight = 70, kMenuBottom = 20;

enum class Action { Add, Delete, Edit, View, Colours, Write, Setup, Quit };

struct MenuButton {
  std::string_view caption;
  uint8_t key;
  uint8_t x, y;  // window position
  Action action;
};

// Tested in this order on every pass.
constexpr std::array<MenuButton, 8> kButtons{{
    {"Add News Bulletin", 'A', 4, 3, Action::Add},
    {"Delete News Bulletin", 'D', 4, 6, Action::Delete},
    {"Edit News Bulletin", 'E', 4, 9, Action::Edit},
    {"View News Bulletin", 'V', 4, 12, Action::View},
    {"Colour Edit", 'C', 33, 3, Action::Colours},
    {"Write Ansi/Ascii", 'W', 33, 6, Action::Write},
    {"Setup", 'S', 33, 9, Action::Setup},
    {"Quit to OS", 'Q', 33, 12, Action::Quit},
}};

bool MouseOver(const InputState& in, const MenuButton& b) {
  const int left = b.x + kMenuLeft - 1;
  const int row = b.y + kMenuTop - 1;
  return in.MouseButtons > 0 && in.MouseRow == row && in.MouseColumn >= left &&
         in.MouseColumn < left + kButtonWidth;
}

void PressAnimation(const MenuButton& b) {
  // A flow that ends without redrawing the main screen may leave another window
  // behind; the buttons must still land on their own cells.
  platform::Con().Window(kMenuLeft, kMenuTop, kMenuRight, kMenuBottom);
  toolkit::DrawButtonPressed(b.x, b.y, kButtonWidth, 0, 7, 9, b.caption);
  toolkit::DrawButton(b.x, b.y, kButtonWidth, 0, 7, 9, 0, b.caption);
  platform::Con().Delay(kPressDelay);
}

void RunAction(Vs6State& state, Action action) {
  const int count = state.table.ItemCount;
  switch (action) {
    case Action::Add:
      toolkit::SaveScreen(1);
      if (count < kMaxItems) AddNewsItem(state);
      break;
    case Action::Delete:
      if (count > 0) ChooseItemToDelete(state);
      break;
    case Action::Edit:
      if (count > 0) ChooseItemToEdit(state);
      break;
    case Action::View:
      if (count > 0) ViewBulletins(state, 0);
      break;
    case Action::Colours:
      if (count > 0) ChooseItemForColours(state);
      break;
    case Action::Write:
      if (count > 0) WriteBulletinFiles(state, 0);
      break;
    case Action::Setup:
      SetupMenu(state);
      break;
    case Action::Quit:
      break;
  }
}

void ShowMenuHelp() {
  auto& con = platform::Con();
  toolkit::HideMouse();
  con.Window(1, 3, platform::kScreenColumns, 24);
  toolkit::ShowHelp(1);
  con.Window(1, 1, platform::kScreenColumns, platform::kScreenRows);
  toolkit::DrawMainScreen();
  toolkit::ShowMouse();
}

}  // namespace

void MainMenu(Vs6State& state) {
  auto& con = platform::Con();
  InputState& in = state.input;

  // Keys typed while the program was starting must not pick a button.
  while (con.KeyPressed()) con.ReadKey();

  toolkit::HideMouse();
  toolkit::DrawMainScreen();
  toolkit::ShowMouse();

  uint8_t extendedKey = 0;
  for (;;) {
    toolkit::ShowMouse();
    toolkit::MouseStatus(0, in.MouseButtons, in.MouseColumn, in.MouseRow);

    if (con.KeyPressed()) {
      in.LastKey = con.ReadKey();
      if (in.LastKey == platform::keys::kExtended) extendedKey = con.ReadKey();
      if (extendedKey == platform::keys::kF1) {
        ShowMenuHelp();
        extendedKey = 0;
      }
      in.LastKey = detail::UpCase(in.LastKey);
      // Input that has ended for good (stdin in line mode) reads as Esc for
      // ever; take it as leaving rather than poll on.
      if (con.InputAtEnd()) in.LastKey = 'Q';
    }

    for (const MenuButton& b : kButtons) {
      if (!MouseOver(in, b) && in.LastKey != b.key) continue;
      toolkit::HideMouse();
      PressAnimation(b);
      RunAction(state, b.action);
      toolkit::ShowMouse();
      in.LastKey = b.action == Action::Quit ? 'Q' : ' ';
    }

    // The close mark of the title line.
    if (in.MouseButtons > 0 && in.MouseColumn == 2 && in.MouseRow == 1) {
      con.Delay(kPressDelay);
      in.LastKey = 'Q';
    }

    if (in.LastKey == 'Q') return;
  }
}

}  // namespace editor
