// The main menu's screen: a light blue panel with the eight buttons on the blue
// desktop. The menu tests its buttons in the panel's window, so the window is
// left there.

#include "editor/screens/main_screen.h"

#include "platform/console/console.h"
#include "toolkit/buttons.h"
#include "toolkit/screen_parts.h"
#include "toolkit/title_line.h"
#include "toolkit/video_writer.h"

namespace editor::screens {
namespace {

namespace parts = toolkit::parts;
using toolkit::Button;
using toolkit::ButtonRow;

constexpr uint8_t kSurface = 9;

constexpr Button kMainButtons[] = {
    {"Add News Bulletin", 'A', 4, 3, 22, false, static_cast<uint8_t>(MainAction::Add)},
    {"Delete News Bulletin", 'D', 4, 6, 22, false, static_cast<uint8_t>(MainAction::Delete)},
    {"Edit News Bulletin", 'E', 4, 9, 22, false, static_cast<uint8_t>(MainAction::Edit)},
    {"View News Bulletin", 'V', 4, 12, 22, false, static_cast<uint8_t>(MainAction::View)},
    {"Colour Edit", 'C', 33, 3, 22, false, static_cast<uint8_t>(MainAction::Colours)},
    {"Write Ansi/Ascii", 'W', 33, 6, 22, false, static_cast<uint8_t>(MainAction::Write)},
    {"Setup", 'S', 33, 9, 22, false, static_cast<uint8_t>(MainAction::Setup)},
    {"Quit to OS", 'Q', 33, 12, 22, false, static_cast<uint8_t>(MainAction::Quit)},
};

}  // namespace

const ButtonRow& MainMenuButtons() {
  static const ButtonRow row{10, 6, {0, 7, 9, 0}, kMainButtons};
  return row;
}

void DrawMainScreen() {
  using namespace parts;
  toolkit::ShowTitleLine("Press a button's first letter or click it; F1 for help");
  FillRows(3, 24, platform::MakeAttribute(kDesktopFg, kDesktopBg), kShade);
  // The panel's frame lies just outside the window (10, 6)-(70, 20).
  toolkit::DrawFilledFrame(9, 5, 71, 21, 15, kSurface, 2);
  PutCentred(9, 71, 5, platform::MakeAttribute(15, kSurface), " Main Menu ");
  StatusLine({{"A D E V C W S", "or click a button"}, {"F1", "Help"}, {"Q", "Quit"}});
  platform::Con().Window(10, 6, 70, 20);
  toolkit::DrawButtonRow(MainMenuButtons());
  PutCentred(10, 70, 19, platform::MakeAttribute(1, kSurface), "Keep your callers up to date");
}

}  // namespace editor::screens
