// Pieces that the toolkit's screens share: the house colours, window-to-screen
// cells, and a few drawing helpers over the direct video writer.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace toolkit::parts {

// The house colours.
constexpr uint8_t kDesktopFg = 7;
constexpr uint8_t kDesktopBg = 1;           // blue desktop behind the main panel
constexpr uint8_t kStatusAttr = 0x70;       // black on light grey: title bar and status line
constexpr uint8_t kStatusKeyAttr = 0x74;    // red on light grey: keys named on the status line
constexpr uint8_t kInstructionAttr = 0x1F;  // white on blue: the instruction row
constexpr uint8_t kLabelAttr = 0x0B;        // light cyan on black: labels of fields
constexpr uint8_t kDimAttr = 0x08;          // dark grey on black: rules and hints

// Code page 437 characters used by the screens.
constexpr char kCloseMark = static_cast<char>(0xFE);  // small square
constexpr char kLowerHalf = static_cast<char>(0xDC);
constexpr char kUpperHalf = static_cast<char>(0xDF);
constexpr char kFullBlock = static_cast<char>(0xDB);
constexpr char kShade = static_cast<char>(0xB0);
constexpr char kHorizontal = static_cast<char>(0xC4);
constexpr char kVertical = static_cast<char>(0xB3);

// The screen cell of a position in the console's current text window.
int ScreenX(int windowX);
int ScreenY(int windowY);

// Text written at a screen cell, cut at the right edge of the screen (these
// helpers never wrap onto the next row).
void Put(int x, int y, uint8_t attr, std::string_view text);
// Text centred on columns x1 to x2 of row y.
void PutCentred(int x1, int x2, int y, uint8_t attr, std::string_view text);
// Rows y1 to y2 of the whole width filled with ch in attr.
void FillRows(int y1, int y2, uint8_t attr, char ch = ' ');
// The bottom row: a help line of "key text" pairs, keys marked in red, e.g.
// StatusLine({{"F1", "Help"}, {"Esc", "Leave"}}).
struct StatusItem {
  std::string_view key;
  std::string_view text;
};
void StatusLine(std::initializer_list<StatusItem> items);

// Decimal text of a number.
std::string Decimal(long n);
// The pieces one after the other.
std::string Join(std::initializer_list<std::string_view> pieces);

}  // namespace toolkit::parts
