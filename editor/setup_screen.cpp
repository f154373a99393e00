// The setup screen: nine buttons, one per setting, and Quit. Each change goes
// to config.dat at once, so the file holds the settings as last changed however
// the run ends.
#include "editor/setup_screen.h"

#include <array>
#include <string>
#include <string_view>

#include "editor/button_menu.h"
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
  toolkit::GotoCell(30, y);
  con.ClrEol();
  field.Set(con.ReadLine(N));
  if (field.empty()) field = old;
}

// Settings 4 and 9: Y or Enter 1, N 0; other keys are read again.
void ReadYesNo(uint8_t& field, int x, int y) {
  auto& con = platform::Con();
  for (;;) {
    PlainColours();
    toolkit::GotoCell(x, y);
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
  auto& con = platform::Con();
  toolkit::GotoCell(30, 3);
  // A typed glyph of a low code (☺ is 1) gives that code here: it is the
  // character wanted.
  const uint8_t key = con.ReadChar();
  if (con.InputAtEnd()) return;
  // A two-code key (an arrow, a function key) is no character: its 0 would put
  // NUL bytes in every bulletin's lines. It is read whole, so that its second
  // code does not reach the setup menu as a key of its own.
  if (key == keys::kExtended) {
    con.ReadKey();
    return;
  }
  // Codes 9 to 30 (Tab, Enter, Esc among them) would make no line.
  if (key < 9 || key > 30) {
    detail::WriteCells(std::string(1, static_cast<char>(key)));
    state.Config.LineChar = key;
  }
}

void EditJustification(Vs6State& state) {
  auto& con = platform::Con();
  PlainColours();
  toolkit::ShowCursor();
  toolkit::CursorPromptShape();
  for (;;) {
    toolkit::GotoCell(30, 7);
    con.ClrEol();
    const auto value = con.ReadNumber();
    if (toolkit::CursorRow() != 7) toolkit::GotoCell(30, 7);
    if (value && *value >= 1 && *value <= 3) {
      state.Config.Justification = static_cast<uint8_t>(*value);
      return;
    }
  }
}

void EditHistoryOption(Vs6State& state) {
  auto& con = platform::Con();
  for (;;) {
    PlainColours();
    toolkit::GotoCell(66, 12);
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
  auto& in = state.Input;
  // The key that opened this screen, or a stray one from the main menu, must
  // not fire a setting.
  in.LastKey = ' ';

  detail::UseWholeScreen();
  toolkit::ShowTitleLine("Setup Info");
  toolkit::DrawSetupScreen(state.Config);
  toolkit::ShowMouse();

  ButtonMenu menu{toolkit::SetupButtons(), toolkit::HelpTopic::Setup};
  menu.redraw = [&state] { toolkit::DrawSetupScreen(state.Config); };
  menu.showMouseEachPass = false;
  menu.act = [&state](const toolkit::Button& b) -> ButtonOutcome {
    if (b.action == toolkit::kSetupQuit) return {ButtonOutcome::Next::Leave, false};
    EditSetting(state, b.action);
    ReportedAlready(SaveConfig(state));
    toolkit::DrawSetupScreen(state.Config);
    return {ButtonOutcome::Next::Stay, true};
  };
  RunButtonMenu(state, menu);

  detail::UseWholeScreen();
  toolkit::HideMouse();
  toolkit::DrawMainScreen();
  toolkit::ShowMouse();
  in.MouseColumn = 1;
}

void EditSetting(Vs6State& state, int k) {
  if (k < 1 || k > 9) return;
  auto& config = state.Config;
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
