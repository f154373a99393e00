// The main menu's screen: a light blue panel with the eight buttons on the blue
// desktop. The menu tests its buttons in the panel's window, so the window is
// left there.

#include "toolkit/main_screen.h"

#include "platform/console.h"
#include "toolkit/buttons.h"
#include "toolkit/screen_parts.h"
#include "toolkit/title_line.h"
#include "toolkit/video_writer.h"

namespace toolkit {
namespace {

constexpr uint8_t kSurface = 9;

}  // namespace

void DrawMainScreen() {
  using namespace parts;
  ShowTitleLine("Press a button's first letter or click it; F1 for help");
  FillRows(3, 24, platform::MakeAttribute(kDesktopFg, kDesktopBg), kShade);
  // The panel's frame lies just outside the window (10, 6)-(70, 20).
  DrawFilledFrame(9, 5, 71, 21, 15, kSurface, 2);
  PutCentred(9, 71, 5, platform::MakeAttribute(15, kSurface), " Main Menu ");
  StatusLine({{"A D E V C W S", "or click a button"}, {"F1", "Help"}, {"Q", "Quit"}});
  platform::Con().Window(10, 6, 70, 20);
  DrawButtonRow(MainMenuButtons());
  PutCentred(10, 70, 19, platform::MakeAttribute(1, kSurface), "Keep your callers up to date");
}

}  // namespace toolkit
