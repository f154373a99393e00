// The title screen and the closing greeting.

#include "toolkit/toolkit_lifecycle.h"

#include "common/version.h"
#include "platform/console/cells.h"
#include "platform/console/console.h"
#include "toolkit/screen_parts.h"
#include "toolkit/screen_services.h"
#include "toolkit/video_writer.h"

namespace toolkit {
namespace {

using platform::Con;

constexpr int kTitlePolls = 15;
constexpr int kTitlePollMs = 100;
constexpr int kClosingMs = 250;

}  // namespace

void StartupScreen() {
  using namespace parts;
  DrawBox(20, 7, 61, 17, 11, 1, 2);
  PutCentred(21, 60, 9, platform::MakeAttribute(14, 1), "V E S T A M A R");
  PutCentred(21, 60, 11, platform::MakeAttribute(15, 1), "News Bulletin Editor");
  PutCentred(21, 60, 12, platform::MakeAttribute(7, 1), "Version " VESTAMAR_VERSION);
  PutCentred(21, 60, 15, platform::MakeAttribute(3, 1), "Press any key");
  Con().Present();
  // Gone after a short look, or at once when a key is pressed; the key is
  // taken so that it does not reach the main menu.
  for (int i = 0; i < kTitlePolls; ++i) {
    if (Con().KeyPressed()) {
      if (Con().ReadKey() == 0 && Con().KeyPressed()) Con().ReadKey();
      break;
    }
    Con().Delay(kTitlePollMs);
  }
  CloseInfoBox();
}

void ClosingStep() {
  using namespace parts;
  DrawBox(24, 10, 57, 14, 11, 1, 2);
  PutCentred(25, 56, 12, platform::MakeAttribute(15, 1), "Thank you for using Vestamar");
  Con().Present();
  Con().Delay(kClosingMs);
  CloseInfoBox();
}

}  // namespace toolkit
