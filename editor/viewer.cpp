// The bulletin viewer: one item a page, as the callers see it, paged with the
// keys or the three buttons under the item. It changes nothing.
#include "editor/viewer.h"

#include <cstdint>
#include <string_view>

#include "editor/item_editor_internal.h"
#include "platform/console.h"
#include "platform/keys.h"
#include "toolkit/buttons.h"
#include "toolkit/help_viewer.h"
#include "toolkit/main_screen.h"
#include "toolkit/mouse_services.h"
#include "toolkit/news_item_page.h"
#include "toolkit/screen_services.h"
#include "toolkit/title_line.h"

namespace editor {
namespace {

constexpr std::string_view kInstructions =
    "Use the arrow keys <-  and  -> to move through the items, Q to quit";
constexpr uint8_t kButtonRow = 23;
constexpr uint8_t kButtonWidth = 9;
constexpr uint8_t kPrevX = 3, kNextX = 16, kQuitX = 29;
constexpr int kPressDelay = 40;

void WholeScreen() { platform::Con().Window(1, 1, platform::kScreenColumns, platform::kScreenRows); }

bool MouseOnButton(const InputState& in, uint8_t x) {
  return in.MouseButtons > 0 && in.MouseRow == kButtonRow && in.MouseColumn >= x &&
         in.MouseColumn < x + kButtonWidth;
}

void PressAnimation(uint8_t x, std::string_view caption) {
  WholeScreen();
  toolkit::HideMouse();
  toolkit::DrawButtonPressed(x, kButtonRow, kButtonWidth, 0, 7, 0, caption);
  toolkit::DrawButton(x, kButtonRow, kButtonWidth, 0, 7, 0, 0, caption);
  platform::Con().Delay(kPressDelay);
}

// Polls until the mouse button is let go, for about a second at most (a poll
// with nothing waiting sleeps a few milliseconds).
void WaitForMouseRelease(InputState& in) {
  constexpr int kMaxPolls = 100;
  for (int polls = 0; in.MouseButtons > 0 && polls < kMaxPolls; ++polls) {
    platform::Con().KeyPressed();
    toolkit::MouseStatus(0, in.MouseButtons, in.MouseColumn, in.MouseRow);
  }
}

}  // namespace

void ViewBulletins(Vs6State& state, uint8_t mode) {
  auto& con = platform::Con();
  InputState& in = state.input;
  const int16_t count = state.table.ItemCount;
  auto show = [&](int16_t n) { toolkit::ShowNewsItem(state.table, state.config, n); };

  WholeScreen();
  toolkit::ShowTitleLine(kInstructions);

  int16_t current = 1;
  bool leftByMouse = false;
  toolkit::HideMouse();
  show(current);
  toolkit::ShowMouse();

  for (;;) {
    toolkit::ShowMouse();

    if (con.KeyPressed()) {
      in.LastKey = detail::UpCase(con.ReadKey());
      // Input that has ended for good reads as Esc for ever: leave instead.
      if (con.InputAtEnd()) in.LastKey = 'Q';
      if (in.LastKey == platform::keys::kTab) {
        // Four on, but straight to the last item once it is within four.
        if (current + 4 < count) current = static_cast<int16_t>(current + 4);
        if (current + 4 >= count) current = count;
        toolkit::HideMouse();
        show(current);
        toolkit::ShowMouse();
      } else if (in.LastKey == platform::keys::kExtended) {
        switch (con.ReadKey()) {
          case platform::keys::kF1:
            toolkit::HideMouse();
            toolkit::ShowHelp(5);
            toolkit::ShowMouse();
            break;
          case platform::keys::kRight:
            if (current < count) ++current;
            break;
          case platform::keys::kLeft:
            if (current > 1) --current;
            break;
          case platform::keys::kHome:
            current = 1;
            break;
          case platform::keys::kEnd:
            current = count;
            break;
          default:
            break;
        }
        toolkit::HideMouse();
        show(current);
        toolkit::ShowMouse();
      }
    }

    toolkit::MouseStatus(0, in.MouseButtons, in.MouseColumn, in.MouseRow);

    // The close mark of the title line counts as Quit, animation included.
    const bool closeMark = in.MouseButtons > 0 && in.MouseColumn == 2 && in.MouseRow == 1;
    if (closeMark) in.LastKey = 'Q';

    if (MouseOnButton(in, kPrevX)) {
      PressAnimation(kPrevX, "<");
      if (current > 1) --current;
      show(current);
      toolkit::ShowMouse();
    }
    if (MouseOnButton(in, kNextX)) {
      PressAnimation(kNextX, ">");
      if (current < count) ++current;
      show(current);
      toolkit::ShowMouse();
    }
    if (MouseOnButton(in, kQuitX) || in.LastKey == 'Q') {
      leftByMouse = closeMark || MouseOnButton(in, kQuitX);
      PressAnimation(kQuitX, "Quit");
      in.LastKey = 'Q';
    }

    if (in.LastKey == 'Q') break;
  }

  WholeScreen();
  if (mode == 0) {
    toolkit::DrawMainScreen();
  } else {
    toolkit::SetBrightBackground(0);
    con.TextColor(7);
    con.TextBackground(0);
    con.ClrScr();
  }
  // The click that left is still down for a moment, and the main screen has its
  // close mark under the viewer's: seen there, it would end the program.
  if (leftByMouse) WaitForMouseRelease(in);
  // The click that left the viewer must not count as a click on the next screen.
  in.MouseColumn = 1;
}

}  // namespace editor
