/*
 * Builds the table that drives both the drawing and the editing of the setup screen. Each entry
 * pairs a button with a label, a field position and a way into ConfigRecord: a byte member for the
 * flag kinds, or a pair of functions for text. The button row is derived from the same entries at
 * compile time, so a pressed button's action leads back to its entry. EditSetting takes entry k -
 * 1 for action k, so the table's order must follow the action numbers.
 */
#include "editor/screens/setup_settings.h"

#include <array>
#include <type_traits>

namespace editor::screens {
namespace {

using common::ConfigRecord;
using toolkit::Button;
using toolkit::ButtonRow;

// The member is a template argument, so the two lambdas capture nothing and can convert to the
// plain function pointers SetupSetting holds. The capacity comes from the field's own type and is
// the limit ReadText passes to ReadLine.
template <auto Field>
constexpr SetupSetting TextSetting(Button button, std::string_view label, std::string_view instruction) {
  return SetupSetting{button,
                      label,
                      30,
                      instruction,
                      SettingEdit::Text,
                      nullptr,
                      [](const ConfigRecord& c) { return (c.*Field).str(); },
                      [](ConfigRecord& c, std::string_view s) { (c.*Field).Set(s); },
                      std::remove_cvref_t<decltype(ConfigRecord{}.*Field)>::kCapacity};
}

// Not for SettingEdit::Text: the text functions stay null here, and ValueText and ReadText would
// call them.
constexpr SetupSetting FlagSetting(Button button, std::string_view label, uint8_t fieldX, std::string_view instruction,
                                   SettingEdit edit, uint8_t ConfigRecord::*flag) {
  return SetupSetting{button, label, fieldX, instruction, edit, flag, nullptr, nullptr, 0};
}

// Buttons 1 to 7 down the left, 8 and 9 on the right (their press shows a
// little longer); 6 is the ASCII file, 7 the AVATAR file.
constexpr SetupSetting kSettings[] = {
    FlagSetting({"1", '1', 4, 3, 3, false, 1}, "Line character", 30, "Enter the character to be used to make the lines",
                SettingEdit::LineChar, &ConfigRecord::LineChar),
    TextSetting<&ConfigRecord::Prompt>({"2", '2', 4, 5, 3, false, 2}, "Prompt",
                                       "Enter the prompt to use at the bottom of each news item"),
    FlagSetting({"3", '3', 4, 7, 3, false, 3}, "Justification", 30,
                "Enter justification type : 1 = Left, 2 = Center, 3 = Right", SettingEdit::Justification,
                &ConfigRecord::Justification),
    FlagSetting({"4", '4', 4, 9, 3, false, 4}, "Ezycom BBS", 30, "Enter Y if you are running Ezycom BBS, N for No",
                SettingEdit::YesNo, &ConfigRecord::EzycomMode),
    TextSetting<&ConfigRecord::AnsiFileName>({"5", '5', 4, 11, 3, false, 5}, "ANSI file name",
                                             "Enter the output ANSI filename (max 12 characters)"),
    TextSetting<&ConfigRecord::AsciiFileName>({"6", '6', 4, 13, 3, false, 6}, "ASCII file name",
                                              "Enter the output ASCII filename (max 12 characters)"),
    TextSetting<&ConfigRecord::AvatarFileName>({"7", '7', 4, 15, 3, false, 7}, "AVATAR file name",
                                               "Enter the output AVATAR filename (max 12 characters)"),
    FlagSetting({"8", '8', 45, 12, 3, true, 8}, "History file", 66,
                "Press Y if you want the history file option turned on, N for No", SettingEdit::HistoryOption,
                &ConfigRecord::HistoryOn),
    FlagSetting({"9", '9', 45, 14, 3, true, 9}, "Printer output", 66,
                "Press Y if you want to output to the printer when writing .A?? files.", SettingEdit::YesNo,
                &ConfigRecord::PrinterOutput),
};

// The menu's row: the settings' buttons, then Quit.
constexpr auto kSetupButtons = [] {
  std::array<Button, std::size(kSettings) + 1> row{};
  for (size_t i = 0; i < std::size(kSettings); ++i) row[i] = kSettings[i].button;
  // The extra last slot, index 9 after nine settings. Its action 0 matches no setting, and the
  // menu tests for it before calling EditSetting.
  row.back() = Button{"Quit", 'Q', 4, 18, 6, false, kSetupQuit};
  return row;
}();

}  // namespace

std::span<const SetupSetting> SetupSettings() { return kSettings; }

const ButtonRow& SetupButtons() {
  // The origin (1, 3) is the top left of the window DrawSetupScreen sets, so the buttons'
  // coordinates count from there.
  static const ButtonRow row{1, 3, {0, 7, 0, 8}, kSetupButtons};
  return row;
}

}  // namespace editor::screens
