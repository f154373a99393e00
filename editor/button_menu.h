// The one polling loop of the menu screens (main menu, setup, colour editor,
// viewer): each pass polls the mouse and the keyboard, shows help on F1,
// upper-cases the key, takes the end of input as Q, and fires the buttons of
// the screen's table in order, each with its press animation. A held mouse
// button fires its button once per press; held on, it fires again after about
// half a second, then about ten times a second, and at once when the button's
// own flow returns with the mouse still held over it. A button that was
// already down when the screen came up (the click that opened it) counts only
// once it has been let go and pressed again.
#pragma once

#include <cstdint>
#include <functional>

#include "editor/vs6_state.h"
#include "toolkit/buttons.h"
#include "toolkit/help_viewer.h"

namespace editor {

// What a button's action did.
struct ButtonOutcome {
  enum class Next { Stay, Leave, LeaveHidden } next = Next::Stay;  // LeaveHidden: no ShowMouse after it
  bool ranFlow = false;                                            // a screen of its own came and went
};

struct ButtonMenu {
  ButtonMenu(const toolkit::ButtonRow& row, toolkit::HelpTopic topic) : buttons(row), help(topic) {}
  const toolkit::ButtonRow& buttons;
  toolkit::HelpTopic help;
  // Draws the screen again after help.
  std::function<void()> redraw;
  // The button's action, after its press animation.
  std::function<ButtonOutcome(const toolkit::Button&)> act;
  // The screen's own keys besides the buttons' letters (the viewer's paging):
  // the upper-cased key and, for a two-code key, its second code (else 0).
  std::function<void(uint8_t key, uint8_t extended)> onKey;
  bool showMouseEachPass = true;  // the setup screen shows it only after an action
  bool mouseAfterKeys = false;    // the viewer reads the key before it polls the mouse
  // The title line's close mark at screen cell (2, 1).
  enum class CloseMark { None, Quits, PressesQuit } closeMark = CloseMark::None;
};

// Runs until a button leaves (or the close mark quits); LastKey is then "Q".
void RunButtonMenu(Vs6State& state, const ButtonMenu& menu);

// A held button fires again this long after it first fired, then every
// kRepeatMs, as scroll buttons do.
inline constexpr int kFirstRepeatMs = 500;
inline constexpr int kRepeatMs = 100;

}  // namespace editor
