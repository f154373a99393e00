// The setup screen's nine settings in one table: each setting's numbered
// button, its label, where its value shows and is typed, the instruction on
// the title line while it is changed, and how it is changed. The screen is
// drawn from it (setup_screen_draw.h), the menu's buttons are its buttons, and
// the editor's setup flow changes each setting as its entry says.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

#include "common/config_file.h"
#include "toolkit/buttons.h"

namespace editor::screens {

// How a setting is changed (and so how its value is shown).
enum class SettingEdit : uint8_t {
  LineChar,       // one character, its code shown beside a sample of the line
  Text,           // a line of text; an empty one keeps what was there
  Justification,  // 1, 2 or 3
  YesNo,          // Y (or Enter) or N
  HistoryOption,  // Y (or Enter) or N, shown On or Off; switching it on starts the file
};

struct SetupSetting {
  toolkit::Button button;  // its action is the setting's number, 1 to 9
  std::string_view label;
  uint8_t fieldX;  // the window column of its value, on its button's row
  std::string_view instruction;
  SettingEdit edit;
  uint8_t common::ConfigRecord::*flag;  // the byte it changes; not for Text
  // A Text setting's field, its capacity, and the way to store into it.
  std::string (*text)(const common::ConfigRecord&);
  void (*setText)(common::ConfigRecord&, std::string_view);
  size_t capacity;
};

// Settings 1 to 9, in order.
std::span<const SetupSetting> SetupSettings();

// The setup screen's buttons: action k edits setting k (1 to 9); 0 is Quit.
inline constexpr uint8_t kSetupQuit = 0;
const toolkit::ButtonRow& SetupButtons();

}  // namespace editor::screens
