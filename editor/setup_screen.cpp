// The setup screen: nine buttons, one per setting, and Quit. Each change goes
// to config.dat at once, so the file holds the settings as last changed however
// the run ends.
#include "editor/setup_screen.h"

#include <array>
#include <string>
#include <string_view>

#include "editor/history_log.h"
#include "editor/item_editor_internal.h"
#include "platform/console.h"
#include "platform/keys.h"
#include "toolkit/buttons.h"
#include "toolkit/help_viewer.h"
#include "toolkit/main_screen.h"
#include "toolkit/mouse_services.h"
#include "toolkit/screen_services.h"
#include "toolkit/setup_screen_draw.h"
#include "toolkit/title_line.h"

namespace editor {
namespace {

namespace keys = platform::keys;

struct SetupButton {
  std::string_view caption;
  uint8_t key;
  uint8_t x, y, width;  // window; the window starts at screen row 3
  uint16_t hitLeft, hitRight, hitRow;  // screen
};

// Buttons 1 to 9, then Quit. Button 6 is the ASCII file, 7 the AVATAR file.
constexpr std::array<SetupButton, 10> kButtons{{
    {"1", '1', 4, 3, 3, 4, 6, 5},
    {"2", '2', 4, 5, 3, 4, 6, 7},
    {"3", '3', 4, 7, 3, 4, 6, 9},
    {"4", '4', 4, 9, 3, 4, 6, 11},
    {"5", '5', 4, 11, 3, 4, 6, 13},
    {"6", '6', 4, 13, 3, 4, 6, 15},
    {"7", '7', 4, 15, 3, 4, 6, 17},
    {"8", '8', 45, 12, 3, 45, 47, 14},
    {"9", '9', 45, 14, 3, 45, 47, 16},
    {"Quit", 'Q', 4, 18, 6, 4, 9, 20},
}};

constexpr std::array<std::string_view, 9> kInstructions{
    "Enter the character to be used to make the lines",
    "Enter the prompt to use at the bottom of each news item",
    "Enter justification type : 1 = Left, 2 = Center, 3 = Right",
    "Enter Y if you are running Ezycom BBS, N for No",
    "Enter the output ANSI filename (max 12 characters)",
    "Enter the output ASCII filename (max 12 characters)",
    "Enter the output AVATAR filename (max 12 characters)",
    "Press Y if you want the history file option turned on, N for No",
    "Press Y if you want to output to the printer when writing .A?? files.",
};

using detail::Go;

bool Fires(const InputState& in, const SetupButton& b) {
  if (in.LastKey == b.key) return true;
  return in.MouseButtons > 0 && in.MouseRow == b.hitRow && in.MouseColumn >= b.hitLeft &&
         in.MouseColumn <= b.hitRight;
}

void Animate(const SetupButton& b, bool slow) {
  auto& con = platform::Con();
  toolkit::DrawButtonPressed(b.x, b.y, b.width, 0, 7, 0, b.caption);
  if (slow) con.Delay(40);
  toolkit::DrawButton(b.x, b.y, b.width, 0, 7, 0, 8, b.caption);
  con.Delay(40);
}

void PlainColours() {
  toolkit::SetForeground(7);
  toolkit::SetBackground(0);
}

// Settings 2, 5, 6, 7: a line; an empty one keeps what was there.
template <size_t N>
void ReadText(common::PString<N>& field, int y) {
  auto& con = platform::Con();
  const auto old = field;
  PlainColours();
  Go(30, y);
  con.ClrEol();
  field.Set(con.ReadLine(N));
  if (field.empty()) field = old;
}

// Settings 4 and 9: Y or Enter 1, N 0; other keys are read again.
void ReadYesNo(uint8_t& field, int x, int y) {
  auto& con = platform::Con();
  for (;;) {
    PlainColours();
    Go(x, y);
    con.ClrEol();
    const uint8_t key = detail::UpCase(con.ReadKey());
    if (con.InputAtEnd()) return;
    if (key == 'Y' || key == keys::kEnter) {
      field = 1;
      return;
    }
    if (key == 'N') {
      field = 0;
      return;
    }
  }
}

void EditLineChar(Vs6State& state) {
  Go(30, 3);
  const uint8_t key = platform::Con().ReadKey();
  if (platform::Con().InputAtEnd()) return;
  // Codes 9 to 30 (Tab, Enter, Esc among them) would make no line.
  if (key < 9 || key > 30) {
    detail::WriteCells(std::string(1, static_cast<char>(key)));
    state.config.LineChar = key;
  }
}

void EditJustification(Vs6State& state) {
  auto& con = platform::Con();
  PlainColours();
  toolkit::ShowCursor();
  toolkit::CursorPromptShape();
  for (;;) {
    Go(30, 7);
    con.ClrEol();
    const auto value = con.ReadNumber();
    if (toolkit::CursorRow() != 7) Go(30, 7);
    if (value && *value >= 1 && *value <= 3) {
      state.config.Justification = static_cast<uint8_t>(*value);
      return;
    }
  }
}

void EditHistoryOption(Vs6State& state) {
  auto& con = platform::Con();
  for (;;) {
    PlainColours();
    Go(66, 12);
    con.ClrEol();
    const uint8_t key = detail::UpCase(con.ReadKey());
    if (con.InputAtEnd()) return;
    if (key == 'Y' || key == keys::kEnter) {
      SwitchHistoryOn(state);
      return;
    }
    if (key == 'N') {
      SwitchHistoryOff(state);
      return;
    }
  }
}

}  // namespace

void SetupMenu(Vs6State& state) {
  auto& con = platform::Con();
  auto& in = state.input;
  // The key that opened this screen, or a stray one from the main menu, must
  // not fire a setting.
  in.LastKey = ' ';

  detail::UseWholeScreen();
  toolkit::ShowTitleLine("Setup Info");
  toolkit::DrawSetupScreen(state.config);
  toolkit::ShowMouse();
  while (in.LastKey != 'Q') {
    toolkit::MouseStatus(0, in.MouseButtons, in.MouseColumn, in.MouseRow);
    if (con.KeyPressed()) {
      in.LastKey = con.ReadKey();
      if (in.LastKey == keys::kExtended && con.ReadKey() == keys::kF1) {
        toolkit::HideMouse();
        toolkit::ShowHelp(4);
        toolkit::DrawSetupScreen(state.config);
        toolkit::ShowMouse();
      }
      in.LastKey = detail::UpCase(in.LastKey);
      if (con.InputAtEnd()) in.LastKey = 'Q';
    }
    for (size_t i = 0; i < kButtons.size(); ++i) {
      const SetupButton& b = kButtons[i];
      if (!Fires(in, b)) continue;
      toolkit::HideMouse();
      if (b.key == 'Q') {
        Animate(b, false);
        toolkit::ShowMouse();
        in.LastKey = 'Q';
        continue;
      }
      const int k = static_cast<int>(i) + 1;
      Animate(b, k == 8 || k == 9);
      EditSetting(state, k);
      SaveConfig(state);
      toolkit::DrawSetupScreen(state.config);
      toolkit::ShowMouse();
      in.LastKey = ' ';
    }
  }
  detail::UseWholeScreen();
  toolkit::HideMouse();
  toolkit::DrawMainScreen();
  toolkit::ShowMouse();
  in.MouseColumn = 1;
}

void EditSetting(Vs6State& state, int k) {
  if (k < 1 || k > 9) return;
  auto& config = state.config;
  toolkit::CursorNormalShape();
  toolkit::ShowCursor();
  toolkit::CursorPromptShape();
  detail::UseWholeScreen();
  toolkit::ShowTitleLine(kInstructions[static_cast<size_t>(k - 1)]);
  detail::UseEditingWindow();
  switch (k) {
    case 1:
      EditLineChar(state);
      break;
    case 2:
      ReadText(config.Prompt, 5);
      break;
    case 3:
      EditJustification(state);
      break;
    case 4:
      ReadYesNo(config.EzycomMode, 30, 9);
      break;
    case 5:
      ReadText(config.AnsiFileName, 11);
      break;
    case 6:
      ReadText(config.AsciiFileName, 13);
      break;
    case 7:
      ReadText(config.AvatarFileName, 15);
      break;
    case 8:
      EditHistoryOption(state);
      break;
    case 9:
      ReadYesNo(config.PrinterOutput, 66, 14);
      break;
  }
  toolkit::HideCursor();
}

}  // namespace editor
