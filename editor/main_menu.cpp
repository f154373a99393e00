// The main menu: eight buttons picked by letter or by mouse, polled without
// waiting. Every flow it starts redraws the main screen before it returns.
#include "editor/main_menu.h"

#include "editor/bulletin_writer.h"
#include "editor/button_menu.h"
#include "editor/colour_editor.h"
#include "editor/item_deletion.h"
#include "editor/item_editor.h"
#include "editor/screens/main_screen.h"
#include "editor/setup_screen.h"
#include "editor/viewer.h"
#include "platform/console/console.h"
#include "platform/console/keys.h"
#include "toolkit/buttons.h"
#include "toolkit/help_viewer.h"
#include "toolkit/mouse_services.h"
#include "toolkit/screen_services.h"

namespace editor {
namespace {

using screens::MainAction;
// Runs the menu by handing RunButtonMenu a callback: a picked button goes to RunAction, which
// starts the matching flow or refuses it, and its outcome says whether the menu stays or ends. The
// item count in the state decides which flows may start.
constexpr int kMaxItems = common::NewsTable::kSlots;

// Flows that need an existing item return the default outcome on an empty table, before anything
// is started. Setup and Quit have no such condition.
ButtonOutcome RunAction(Vs6State& state, MainAction action) {
  const int count = state.Table.ItemCount;
  switch (action) {
    case MainAction::Add:
      toolkit::SaveScreen(1);
      // With one slot left, count is kMaxItems - 1 and the flow still starts; at kMaxItems it does
      // not.
      if (count >= kMaxItems) return {};
      AddNewsItem(state);
      break;
    case MainAction::Delete:
      if (count == 0) return {};
      ChooseItemToDelete(state);
      break;
    case MainAction::Edit:
      if (count == 0) return {};
      ChooseItemToEdit(state);
      break;
    case MainAction::View:
      if (count == 0) return {};
      ViewBulletins(state, ViewerMode::FromMenu);
      break;
    case MainAction::Colours:
      if (count == 0) return {};
      ChooseItemForColours(state);
      break;
    case MainAction::Write:
      if (count == 0) return {};
      WriteBulletinFiles(state, WriteMode::Interactive);
      break;
    case MainAction::Setup: SetupMenu(state); break;
    case MainAction::Quit: return {ButtonOutcome::Next::Leave, false};
  }
  // Reached after a flow has run; Quit and the refused actions have returned above.
  return {ButtonOutcome::Next::Stay, true};
}

}  // namespace

void MainMenu(Vs6State& state) {
  auto& con = platform::Con();

  // Keys typed while the program was starting must not pick a button.
  while (con.KeyPressed()) con.ReadKey();

  toolkit::HideMouse();
  screens::DrawMainScreen();
  toolkit::ShowMouse();

  ButtonMenu menu{screens::MainMenuButtons(), toolkit::HelpTopic::MainMenu};
  menu.redraw = [] { screens::DrawMainScreen(); };
  // Undoes the cast to uint8_t in the button table of the main screen, so a button added there
  // needs a MainAction that RunAction handles.
  menu.act = [&state](const toolkit::Button& b) { return RunAction(state, static_cast<MainAction>(b.action)); };
  menu.closeMark = ButtonMenu::CloseMark::Quits;
  RunButtonMenu(state, menu);
}

}  // namespace editor
