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
#include "editor/screen_conventions.h"
#include "editor/screens/main_screen.h"
#include "editor/screens/setup_screen_draw.h"
#include "editor/screens/setup_settings.h"
#include "editor/yes_no_question.h"
#include "platform/console/console.h"
#include "platform/console/keys.h"
#include "toolkit/buttons.h"
#include "toolkit/help_viewer.h"
#include "toolkit/mouse_services.h"
#include "toolkit/title_line.h"

namespace editor {

using platform::Con;
using CursorShape = platform::DisplayState::CursorShape;

namespace {

namespace keys = platform::keys;

void PlainColours() {
  Con().TextColor(7);
  Con().TextBackground(0);
}

// Settings 5 to 7 name the bulletin files.
bool NamesABulletin(const screens::SetupSetting& s) { return s.button.action >= 5 && s.button.action <= 7; }

// A bulletin's name that would be refused at the write (outside the board's
// folder, one of the board's own files, another bulletin's name) is not
// taken: one line on the bottom row says why, and the old name stays.
bool BulletinNameTaken(const Vs6State& state, const screens::SetupSetting& s) {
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
void ReadText(Vs6State& state, const screens::SetupSetting& s) {
  auto& con = platform::Con();
  common::ConfigRecord& config = state.Config;
  const std::string old = s.text(config);
  PlainColours();
  Con().GotoXY(s.fieldX, s.button.y);
  con.ClrEol();
  s.setText(config, con.ReadLine(s.capacity));
  if (s.text(config).empty()) s.setText(config, old);
  if (NamesABulletin(s) && s.text(config) != old && !BulletinNameTaken(state, s)) s.setText(config, old);
}

// The answer typed at (x, y) in plain colours, the field cleared before each key.
std::optional<bool> AnswerAt(int x, int y) {
  YesNoQuestion question;
  question.beforeKey = [x, y] {
    PlainColours();
    Con().GotoXY(x, y);
    Con().ClrEol();
  };
  return AskYesNo(question);
}

// Y or Enter 1, N 0; at the end of input the field stays as it was.
void ReadYesNo(uint8_t& field, int x, int y) {
  if (const std::optional<bool> yes = AnswerAt(x, y)) field = *yes ? 1 : 0;
}

void EditLineChar(Vs6State& state, int x, int y) {
  auto& con = platform::Con();
  Con().GotoXY(x, y);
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
    WriteCells(std::string(1, static_cast<char>(key)));
    state.Config.LineChar = key;
  }
}

void EditJustification(Vs6State& state, int x, int y) {
  auto& con = platform::Con();
  PlainColours();
  Con().ShowCursor(true);
  Con().SetCursorShape(CursorShape::Prompt);
  for (;;) {
    Con().GotoXY(x, y);
    con.ClrEol();
    const auto value = con.ReadNumber();
    if (Con().WhereY() != y) Con().GotoXY(x, y);
    if (value && *value >= 1 && *value <= 3) {
      state.Config.Justification = static_cast<uint8_t>(*value);
      return;
    }
  }
}

void EditHistoryOption(Vs6State& state, int x, int y) {
  const std::optional<bool> on = AnswerAt(x, y);
  if (!on) return;
  if (*on) {
    SwitchHistoryOn(state);
  } else {
    SwitchHistoryOff(state);
  }
}

}  // namespace

void SetupMenu(Vs6State& state) {
  auto& in = state.Input;
  // The key that opened this screen, or a stray one from the main menu, must
  // not fire a setting.
  in.LastKey = ' ';

  UseWholeScreen();
  toolkit::ShowTitleLine("Setup Info");
  screens::DrawSetupScreen(state.Config);
  toolkit::ShowMouse();

  ButtonMenu menu{screens::SetupButtons(), toolkit::HelpTopic::Setup};
  menu.redraw = [&state] { screens::DrawSetupScreen(state.Config); };
  menu.showMouseEachPass = false;
  menu.act = [&state](const toolkit::Button& b) -> ButtonOutcome {
    if (b.action == screens::kSetupQuit) return {ButtonOutcome::Next::Leave, false};
    EditSetting(state, b.action);
    ReportedAlready(SaveConfigReported(state));
    screens::DrawSetupScreen(state.Config);
    return {ButtonOutcome::Next::Stay, true};
  };
  RunButtonMenu(state, menu);

  UseWholeScreen();
  toolkit::HideMouse();
  screens::DrawMainScreen();
  toolkit::ShowMouse();
  in.MouseColumn = 1;
}

void EditSetting(Vs6State& state, int k) {
  const auto settings = screens::SetupSettings();
  if (k < 1 || k > static_cast<int>(settings.size())) return;
  const screens::SetupSetting& s = settings[static_cast<size_t>(k - 1)];
  auto& config = state.Config;
  Con().SetCursorShape(CursorShape::Normal);
  Con().ShowCursor(true);
  Con().SetCursorShape(CursorShape::Prompt);
  UseWholeScreen();
  toolkit::ShowTitleLine(s.instruction);
  UseEditingWindow();
  const int x = s.fieldX, y = s.button.y;
  switch (s.edit) {
    case screens::SettingEdit::LineChar: EditLineChar(state, x, y); break;
    case screens::SettingEdit::Text: ReadText(state, s); break;
    case screens::SettingEdit::Justification: EditJustification(state, x, y); break;
    case screens::SettingEdit::YesNo: ReadYesNo(config.*s.flag, x, y); break;
    case screens::SettingEdit::HistoryOption: EditHistoryOption(state, x, y); break;
  }
  Con().ShowCursor(false);
}

}  // namespace editor
