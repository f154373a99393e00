// The setup screen: the nine settings, each with its numbered button, its label
// and its current value where its editor reads the new one, and the Quit button.
// The title line is the setup flow's own and is left as it stands.

#include "editor/screens/setup_screen_draw.h"

#include <string>

#include "editor/screens/setup_settings.h"
#include "platform/console/console.h"
#include "toolkit/buttons.h"
#include "toolkit/screen_parts.h"
#include "toolkit/video_writer.h"

namespace editor::screens {
namespace {

namespace parts = toolkit::parts;
using toolkit::ButtonRow;

constexpr uint8_t kValueAttr = 0x07;  // the editors type their values in light grey on black

std::string YesNo(uint8_t v) { return v == 1 ? "Yes" : v == 0 ? "No" : parts::Decimal(v); }
std::string OnOff(uint8_t v) { return v == 1 ? "On" : v == 0 ? "Off" : parts::Decimal(v); }

std::string JustificationText(uint8_t v) {
  switch (static_cast<common::Justification>(v)) {
    case common::Justification::Left: return "1 = Left";
    case common::Justification::Centre: return "2 = Center";
    case common::Justification::Right: return "3 = Right";
  }
  return parts::Decimal(v);
}

std::string ValueText(const SetupSetting& s, const common::ConfigRecord& c) {
  switch (s.edit) {
    case SettingEdit::LineChar: return std::string(1, static_cast<char>(c.*s.flag));
    case SettingEdit::Text: return s.text(c);
    case SettingEdit::Justification: return JustificationText(c.*s.flag);
    case SettingEdit::YesNo: return YesNo(c.*s.flag);
    case SettingEdit::HistoryOption: return OnOff(c.*s.flag);
  }
  return {};
}

}  // namespace

void DrawSetupScreen(const common::ConfigRecord& config) {
  using namespace parts;
  FillRows(3, 24, platform::MakeAttribute(7, 0));
  toolkit::DrawFrame(2, 3, 79, 24, 3, 0, 1);
  PutCentred(2, 79, 3, platform::MakeAttribute(11, 0), " Settings ");
  StatusLine({{"1-9", "Change a setting"}, {"F1", "Help"}, {"Q", "Back to the main menu"}});
  platform::Con().Window(1, 3, 80, 24);
  const ButtonRow& buttons = SetupButtons();
  toolkit::DrawButtonRow(buttons);
  for (const SetupSetting& s : SetupSettings()) {
    const int labelX = buttons.Column(s.button) + 5;
    const int row = buttons.Row(s.button);
    Put(labelX, row, kLabelAttr, Join({s.label, ":"}));
    Put(ScreenX(s.fieldX), row, kValueAttr, ValueText(s, config));
    if (s.edit == SettingEdit::LineChar) {
      // A sample run of the character, as it will draw the bulletin's lines.
      Put(ScreenX(s.fieldX + 3), row, kDimAttr,
          Join({"code ", Decimal(config.LineChar), "  ", std::string(10, static_cast<char>(config.LineChar))}));
    }
  }
}

}  // namespace editor::screens
