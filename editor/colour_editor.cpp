// The four colours of one item, each picked from the toolkit's picker and put
// into the item at once, with the sample redrawn after every pick.
#include "editor/colour_editor.h"

#include "editor/button_menu.h"
#include "editor/item_chooser.h"
#include "editor/screen_conventions.h"
#include "editor/screens/colour_screen.h"
#include "platform/console/console.h"
#include "toolkit/buttons.h"
#include "toolkit/colour_picker.h"
#include "toolkit/help_viewer.h"
#include "toolkit/mouse_services.h"

namespace editor {

using platform::Con;

void ChooseItemForColours(Vs6State& state) {
  ChooseNewsItem(state, "Choose the news item to edit or 0 to continue", [&state](int n) {
    Con().TextBackground(0);
    platform::Con().ClrScr();
    ColourMenu(state, n);
  });
}

void ColourMenu(Vs6State& state, int n) {
  auto& in = state.Input;
  if (n < 1 || n > state.Table.ItemCount) return;
  // A letter typed before this screen (one that fired nothing in the main
  // menu) must not fire a button here.
  in.LastKey = ' ';

  auto draw = [&state, n] {
    screens::DrawColourScreen();
    screens::ShowColourSample(state.Table.Item(n));
  };
  Con().ShowCursor(false);
  toolkit::HideMouse();
  draw();
  toolkit::ShowMouse();

  ButtonMenu menu{screens::ColourButtons(), toolkit::HelpTopic::ColourEditor};
  menu.redraw = draw;
  menu.act = [&state, n](const toolkit::Button& b) -> ButtonOutcome {
    if (b.action == screens::kColourQuit) return {ButtonOutcome::Next::Leave, false};
    // The picker may set its own window and colours; the buttons below are
    // drawn in the colour screen's.
    ConsoleKeeper keep;
    PickItemColour(state, n, static_cast<ColourKind>(b.action));
    return {ButtonOutcome::Next::Stay, true};
  };
  RunButtonMenu(state, menu);

  in.LastKey = ' ';
  Con().ShowCursor(true);
  toolkit::HideMouse();
}

void PickItemColour(Vs6State& state, int n, ColourKind kind) {
  common::NewsItem& item = state.Table.Item(n);
  // The picker opens on the colour being changed, so that leaving it without
  // a move keeps that colour.
  switch (kind) {
    case ColourKind::Text: item.TextColour = toolkit::PickColourFrom(1, item.TextColour); break;
    case ColourKind::Back: item.BackColour = toolkit::PickColourFrom(0, item.BackColour); break;
    case ColourKind::Line: item.LineColour = toolkit::PickColourFrom(1, item.LineColour); break;
    case ColourKind::Header: item.HeaderColour = toolkit::PickColourFrom(1, item.HeaderColour); break;
    default: return;
  }
  screens::ShowColourSample(item);
}

}  // namespace editor
