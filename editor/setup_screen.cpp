// The setup screen: nine buttons, one per setting, and Quit. Each change goes
// to config.dat at once, so the file holds the settings as last changed however
// the run ends.
#include "editor/setup_screen.h"

#include <string>
#include <string_view>
#include <vector>

#include "common/board_names.h"
#include "editor/bulletin_writer.h"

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
#include "toolkit/setup_settings.h"
#include "toolkit/title_line.h"

namespace editor {
namespace {

namespace keys = platform::keys;

void PlainColours() {
  toolkit::SetForeground(7);
  toolkit::SetBackground(0);
}

// Settings 5 to 7 name the bulletin files.
bool NamesABulletin(const toolkit::SetupSetting& s) { return s.button.action >= 5 && s.button.action <= 7; }

// A bulletin's name that would be refused at the write (outside the board's
// folder, one of the board's own files, another bulletin's name) is not
// taken: one line on the bottom row says why, and the old name stays.
bool BulletinNameTaken(const Vs6State& state, const toolkit::SetupSetting& s) {
  const std::string value = s.text(state.Config);
  std::vector<common::NamedSetting> others;
  for (const common::NamedSetting& named : BulletinNames(state.Config)) {
    if (named.setting != s.label) others.push_back(named);
  }
  const common::SettingName checked =
      common::CheckSettingName({s.label, value}, others, state.NewsFile, state.ConfigFile);
  if (checked.ok()) return true;
  ReportFileProblem(checked.brief);
  return false;
}

// A line; an empty one keeps what was there.
void ReadText(Vs6State& state, const toolkit::SetupSetting& s) {
  auto& con = platform::Con();
  common::ConfigRecord& config = state.Config;
  const std::string old = s.text(config);
  PlainColours();
  toolkit::GotoCell(s.fieldX, s.button.y);
  con.ClrEol();
  s.setText(config, con.ReadLine(s.capacity));
  if (s.text(config).empty()) s.setText(config, old);
  if (NamesABulletin(s) && s.text(config) != old && !BulletinNameTaken(state, s)) s.setText(config, old);
}

// Y or Enter 1, N 0; other keys are read again.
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

void EditLineChar(Vs6State& state, int x, int y) {
  auto& con = platform::Con();
  toolkit::GotoCell(x, y);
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

void EditJustification(Vs6State& state, int x, int y) {
  auto& con = platform::Con();
  PlainColours();
  toolkit::ShowCursor();
  toolkit::CursorPromptShape();
  for (;;) {
    toolkit::GotoCell(x, y);
    con.ClrEol();
    const auto value = con.ReadNumber();
    if (toolkit::CursorRow() != y) toolkit::GotoCell(x, y);
    if (value && *value >= 1 && *value <= 3) {
      state.Config.Justification = static_cast<uint8_t>(*value);
      return;
    }
  }
}

void EditHistoryOption(Vs6State& state, int x, int y) {
  auto& con = platform::Con();
  for (;;) {
    PlainColours();
    toolkit::GotoCell(x, y);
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
  const auto settings = toolkit::SetupSettings();
  if (k < 1 || k > static_cast<int>(settings.size())) return;
  const toolkit::SetupSetting& s = settings[static_cast<size_t>(k - 1)];
  auto& config = state.Config;
  toolkit::CursorNormalShape();
  toolkit::ShowCursor();
  toolkit::CursorPromptShape();
  detail::UseWholeScreen();
  toolkit::ShowTitleLine(s.instruction);
  detail::UseEditingWindow();
  const int x = s.fieldX, y = s.button.y;
  switch (s.edit) {
    case toolkit::SettingEdit::LineChar:
      EditLineChar(state, x, y);
      break;
    case toolkit::SettingEdit::Text: ReadText(state, s); break;
    case toolkit::SettingEdit::Justification:
      EditJustification(state, x, y);
      break;
    case toolkit::SettingEdit::YesNo:
      ReadYesNo(config.*s.flag, x, y);
      break;
    case toolkit::SettingEdit::HistoryOption:
      EditHistoryOption(state, x, y);
      break;
  }
  toolkit::HideCursor();
}

}  // namespace editor
