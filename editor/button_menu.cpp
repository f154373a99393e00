// One pass after another of a menu screen, as the header describes: the
// order of the steps is the menus' own, so that a key and a held mouse
// button seen in one pass fire in the order of the screen's table.
#include "editor/button_menu.h"

#include "editor/screen_conventions.h"
#include "platform/console/console.h"
#include "platform/console/keys.h"
#include "toolkit/mouse_services.h"

namespace editor {
namespace {

namespace keys = platform::keys;
constexpr int kPressDelay = 40;

void ShowMenuHelp(const ButtonMenu& menu) {
  auto& con = platform::Con();
  toolkit::HideMouse();
  con.Window(1, 3, platform::kScreenColumns, 24);
  toolkit::ShowHelp(menu.help);
  UseWholeScreen();
  if (menu.redraw) menu.redraw();
  toolkit::ShowMouse();
}

// True when a key was read.
bool ReadMenuKey(InputState& in, const ButtonMenu& menu) {
  auto& con = platform::Con();
  if (!con.KeyPressed()) return false;
  in.LastKey = con.ReadKey();
  uint8_t extended = 0;
  if (in.LastKey == keys::kExtended) extended = con.ReadKey();
  if (extended == keys::kF1) ShowMenuHelp(menu);
  in.LastKey = UpCase(in.LastKey);
  // Input that has ended for good (stdin in line mode) reads as Esc for ever;
  // take it as leaving rather than poll on.
  if (con.InputAtEnd()) in.LastKey = 'Q';
  if (menu.onKey) menu.onKey(in.LastKey, extended);
  return true;
}

bool OnCloseMark(const InputState& in) { return in.MouseButtons > 0 && in.MouseColumn == 2 && in.MouseRow == 1; }

// Which button the mouse is held over, and when it fires again.
struct Hold {
  const toolkit::Button* button = nullptr;
  long long due = 0;
  bool afterFlow = false;
};

bool MouseFires(Hold& hold, const toolkit::Button& b, long long now) {
  if (hold.button != &b || hold.afterFlow) {
    hold.button = &b;
    hold.afterFlow = false;
    hold.due = now + kFirstRepeatMs;
    return true;
  }
  if (now < hold.due) return false;
  hold.due += kRepeatMs;
  if (hold.due <= now) hold.due = now + kRepeatMs;
  return true;
}

}  // namespace

void RunButtonMenu(Vs6State& state, const ButtonMenu& menu) {
  auto& con = platform::Con();
  InputState& in = state.Input;
  const toolkit::ButtonRow& row = menu.buttons;
  Hold hold;
  // A button already down when this screen came up (the click that opened it)
  // belongs to the screen before: it counts here once it has been let go.
  uint16_t carriedIn = in.MouseButtons;
  auto poll = [&] {
    toolkit::MouseStatus(0, in.MouseButtons, in.MouseColumn, in.MouseRow);
    carriedIn &= in.MouseButtons;
    in.MouseButtons = static_cast<uint16_t>(in.MouseButtons & ~carriedIn);
  };
  for (;;) {
    if (menu.showMouseEachPass) toolkit::ShowMouse();
    bool keyRead = false;
    if (menu.mouseAfterKeys) keyRead = ReadMenuKey(in, menu);
    poll();
    if (!menu.mouseAfterKeys) keyRead = ReadMenuKey(in, menu);
    if (menu.closeMark == ButtonMenu::CloseMark::PressesQuit && OnCloseMark(in)) in.LastKey = 'Q';

    bool heldOverOne = false;
    bool fired = false;
    for (const toolkit::Button& b : row.buttons) {
      const bool over = in.MouseButtons > 0 && row.Hits(b, in.MouseColumn, in.MouseRow);
      heldOverOne = heldOverOne || over;
      const bool byMouse = over && MouseFires(hold, b, con.Milliseconds());
      const bool byKey = b.key != 0 && in.LastKey == b.key;
      if (!byMouse && !byKey) continue;
      fired = true;
      toolkit::HideMouse();
      toolkit::AnimateButton(row, b);
      const ButtonOutcome outcome = menu.act(b);
      if (outcome.ranFlow && hold.button == &b) hold.afterFlow = true;
      if (outcome.next != ButtonOutcome::Next::LeaveHidden) toolkit::ShowMouse();
      in.LastKey = outcome.next == ButtonOutcome::Next::Stay ? ' ' : 'Q';
    }
    if (!heldOverOne) hold.button = nullptr;

    if (menu.closeMark == ButtonMenu::CloseMark::Quits && OnCloseMark(in)) {
      con.PaceAnimation(kPressDelay);
      in.LastKey = 'Q';
    }
    if (in.LastKey == 'Q') return;
    // Nothing came and nothing is held down to repeat: sleep until something comes.
    if (!keyRead && !fired && in.MouseButtons == 0) con.WaitForInput();
  }
}

}  // namespace editor
