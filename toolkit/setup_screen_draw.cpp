// The setup screen: the nine settings, each with its numbered button, its label
// and its current value where its editor reads the new one, and the Quit button.
// The title line is the setup flow's own and is left as it stands.

#include "toolkit/setup_screen_draw.h"

#include <string>

#include "platform/console.h"
#include "toolkit/buttons.h"
#include "toolkit/screen_parts.h"
#include "toolkit/video_writer.h"

namespace toolkit {
namespace {

constexpr uint8_t kValueAttr = 0x07;  // the editors type their values in light grey on black

// Setting k's label and the column where its value is shown and typed, on its
// button's row.
struct SettingRow {
  uint8_t fieldX;
  std::string_view label;
};

constexpr SettingRow kSettings[] = {
    {30, "Line character"}, {30, "Prompt"},           {30, "Justification"},
    {30, "Ezycom BBS"},     {30, "ANSI file name"},   {30, "ASCII file name"},
    {30, "AVATAR file name"}, {66, "History file"},   {66, "Printer output"},
};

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

std::string ValueText(int k, const common::ConfigRecord& c) {
  switch (k) {
    case 1: return std::string(1, static_cast<char>(c.LineChar));
    case 2: return c.Prompt.str();
    case 3: return JustificationText(c.Justification);
    case 4: return YesNo(c.EzycomMode);
    case 5: return c.AnsiFileName.str();
    case 6: return c.AsciiFileName.str();
    case 7: return c.AvatarFileName.str();
    case 8: return OnOff(c.HistoryOn);
    case 9: return YesNo(c.PrinterOutput);
  }
  return {};
}

}  // namespace

void DrawSetupScreen(const common::ConfigRecord& config) {
  using namespace parts;
  FillRows(3, 24, CellAttr(7, 0));
  DrawFrame(2, 3, 79, 24, 3, 0, 1);
  PutCentred(2, 79, 3, CellAttr(11, 0), " Settings ");
  StatusLine({{"1-9", "Change a setting"}, {"F1", "Help"}, {"Q", "Back to the main menu"}});
  platform::Con().Window(1, 3, 80, 24);
  const ButtonRow& buttons = SetupButtons();
  DrawButtonRow(buttons);
  for (const Button& b : buttons.buttons) {
    if (b.action == kSetupQuit) continue;
    const int k = b.action;
    const SettingRow& s = kSettings[k - 1];
    const int labelX = buttons.Column(b) + 5;
    const int row = buttons.Row(b);
    Put(labelX, row, kLabelAttr, Join({s.label, ":"}));
    Put(ScreenX(s.fieldX), row, kValueAttr, ValueText(k, config));
    if (k == 1) {
      // A sample run of the character, as it will draw the bulletin's lines.
      Put(ScreenX(s.fieldX + 3), row, kDimAttr,
          Join({"code ", Decimal(config.LineChar), "  ", std::string(10, static_cast<char>(config.LineChar))}));
    }
  }
}

}  // namespace toolkit
