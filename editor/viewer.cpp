// The bulletin viewer: one item a page, as the callers see it, paged with the
// keys or the three buttons under the item. It changes nothing.
#include "editor/viewer.h"

#include <cstdint>
#include <string_view>

#include "editor/button_menu.h"
#include "editor/screens/main_screen.h"
#include "editor/screens/news_item_page.h"
#include "platform/console/console.h"
#include "platform/console/keys.h"
#include "toolkit/buttons.h"
#include "toolkit/help_viewer.h"
#include "toolkit/mouse_services.h"
#include "toolkit/title_line.h"

namespace editor {

using platform::Con;

namespace {

using screens::ViewerAction;

constexpr std::string_view kInstructions = "Use the arrow keys <-  and  -> to move through the items, Q to quit";

void WholeScreen() { platform::Con().Window(1, 1, platform::kScreenColumns, platform::kScreenRows); }

// Polls until the mouse button is let go, for about a second at most (a poll
// with nothing waiting sleeps a few milliseconds).
void WaitForMouseRelease(InputState& in) {
  constexpr int kMaxPolls = 100;
  for (int polls = 0; in.MouseButtons > 0 && polls < kMaxPolls; ++polls) {
    platform::Con().KeyPressed();
    toolkit::MouseStatus(0, in.MouseButtons, in.MouseColumn, in.MouseRow);
  }
}

bool OnCloseMarkOrQuit(const InputState& in) {
  if (in.MouseButtons == 0) return false;
  if (in.MouseColumn == 2 && in.MouseRow == 1) return true;
  const toolkit::ButtonRow& row = screens::ViewerButtons();
  for (const toolkit::Button& b : row.buttons)
    if (static_cast<ViewerAction>(b.action) == ViewerAction::Quit && row.Hits(b, in.MouseColumn, in.MouseRow))
      return true;
  return false;
}

}  // namespace

void ViewBulletins(Vs6State& state, ViewerMode mode) {
  auto& con = platform::Con();
  InputState& in = state.Input;
  const int16_t count = state.Table.ItemCount;
  int16_t current = 1;
  auto show = [&] { screens::ShowNewsItem(state.Table, state.Config, current); };

  WholeScreen();
  toolkit::ShowTitleLine(kInstructions);
  toolkit::HideMouse();
  show();
  toolkit::ShowMouse();

  ButtonMenu menu{screens::ViewerButtons(), toolkit::HelpTopic::Viewer};
  menu.mouseAfterKeys = true;
  menu.closeMark = ButtonMenu::CloseMark::PressesQuit;
  menu.onKey = [&](uint8_t key, uint8_t extended) {
    if (key == platform::keys::kTab) {
      // Four on, but straight to the last item once it is within four.
      if (current + 4 < count) current = static_cast<int16_t>(current + 4);
      if (current + 4 >= count) current = count;
    } else if (key == platform::keys::kExtended) {
      switch (extended) {
        case platform::keys::kRight:
          if (current < count) ++current;
          break;
        case platform::keys::kLeft:
          if (current > 1) --current;
          break;
        case platform::keys::kHome: current = 1; break;
        case platform::keys::kEnd: current = count; break;
        default: break;
      }
    } else {
      return;  // other keys move nothing ("Q" is the Quit button's)
    }
    // The page is drawn again after every key that may move it, F1 included.
    toolkit::HideMouse();
    show();
    toolkit::ShowMouse();
  };
  menu.act = [&](const toolkit::Button& b) -> ButtonOutcome {
    switch (static_cast<ViewerAction>(b.action)) {
      case ViewerAction::Previous:
        if (current > 1) --current;
        break;
      case ViewerAction::Next:
        if (current < count) ++current;
        break;
      case ViewerAction::Quit: return {ButtonOutcome::Next::LeaveHidden, false};
    }
    show();
    return {};
  };
  RunButtonMenu(state, menu);

  // The click that left is still down for a moment, and the main screen has its
  // close mark under the viewer's: seen there, it would end the program.
  const bool leftByMouse = OnCloseMarkOrQuit(in);
  WholeScreen();
  if (mode == ViewerMode::FromMenu) {
    screens::DrawMainScreen();
  } else {
    Con().SetBrightBackground(false);
    con.TextColor(7);
    con.TextBackground(0);
    con.ClrScr();
  }
  if (leftByMouse) WaitForMouseRelease(in);
  // The click that left the viewer must not count as a click on the next screen.
  in.MouseColumn = 1;
}

}  // namespace editor
