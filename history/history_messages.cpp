#include "history/history_messages.h"

#include "platform/console.h"

namespace history {
namespace {

constexpr uint8_t kLightGrey = 7;
constexpr uint8_t kDarkGrey = 8;
constexpr uint8_t kLightCyan = 11;
constexpr uint8_t kLightRed = 12;

void Line(uint8_t colour, std::string_view text) {
  platform::Con().TextColor(colour);
  platform::Con().WriteLn(text);
}

}  // namespace

void ShowHistoryUsage() {
  Line(kLightCyan, "Vestamar History processor  1.0");
  Line(kDarkGrey, "Lists, prints and purges the news history vs6his.dat - Vestamar for Unix");
  Line(kLightGrey, "");
  Line(kLightGrey, "   /W    - Make ASCII/ANSI/AVATAR files from the current history file.");
  Line(kLightGrey, "   /P    - Print the current history file to the printer");
  Line(kLightGrey, "   /Dxx  - Delete history entries that are more than xx days old.");
  Line(kLightGrey, "");
}

int ShowHistoryError(int code) {
  Line(kLightGrey, "");
  Line(kLightRed, "ERROR!");
  Line(kLightGrey, "");
  switch (code) {
    case 1:
      Line(kLightGrey, "The number of days you entered next to the 'D' option is not between");
      Line(kLightGrey, "10 and 360.");
      Line(kLightGrey, "");
      Line(kLightGrey, "Only a value between 10 and 360 is allowed.");
      return 1;
    case 2:
      Line(kLightGrey, "The History file could not be found in the current directory.");
      Line(kLightGrey, "");
      return 2;
    default:
      Line(kLightGrey, "Please check the printer, make sure it is connected properly,");
      Line(kLightGrey, "that there is enough paper, and that it is on and on-line.");
      Line(kLightGrey, "");
      return 0;
  }
}

}  // namespace history
