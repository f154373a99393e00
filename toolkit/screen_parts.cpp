/*
 * Draws text at int positions that may lie off the screen. Centring, row filling and the status
 * line all go through Put, which clips and then calls WriteAt. Nothing is kept between calls.
 */
#include "toolkit/screen_parts.h"

#include <initializer_list>

#include "platform/console/cells.h"
#include "platform/console/console.h"
#include "toolkit/video_writer.h"

namespace toolkit::parts {

// Both count from 1, so column 1 of a window starting at 10 is cell 10.
int ScreenX(int windowX) { return platform::Con().WindowLeft() + windowX - 1; }
int ScreenY(int windowY) { return platform::Con().WindowTop() + windowY - 1; }

void Put(int x, int y, uint8_t attr, std::string_view text) {
  if (y < 1 || y > platform::kScreenRows || x > platform::kScreenColumns) return;
  // Cells left of the screen are dropped: "Hello" at x = -1 puts "llo" at 1.
  if (x < 1) {
    const size_t skip = static_cast<size_t>(1 - x);
    if (skip >= text.size()) return;
    text.remove_prefix(skip);
    x = 1;
  }
  // WriteAt would run on into the next row; x = 78 leaves room for 3.
  const size_t room = static_cast<size_t>(platform::kScreenColumns - x + 1);
  WriteAt(static_cast<uint8_t>(x), static_cast<uint8_t>(y), attr, text.substr(0, room));
}

void PutCentred(int x1, int x2, int y, uint8_t attr, std::string_view text) {
  const int width = x2 - x1 + 1;
  if (width <= 0) return;
  if (static_cast<int>(text.size()) > width) text = text.substr(0, static_cast<size_t>(width));
  // An odd spare cell falls on the right: 5 characters in 10 columns leave 2 before, 3 after.
  Put(x1 + (width - static_cast<int>(text.size())) / 2, y, attr, text);
}

void FillRows(int y1, int y2, uint8_t attr, char ch) {
  const std::string row(platform::kScreenColumns, ch);
  for (int y = y1; y <= y2; ++y) Put(1, y, attr, row);
}

void StatusLine(std::initializer_list<StatusItem> items) {
  FillRows(platform::kScreenRows, platform::kScreenRows, kStatusAttr);
  int x = 2;
  for (const StatusItem& item : items) {
    Put(x, platform::kScreenRows, kStatusKeyAttr, item.key);
    // With F1 at 2, "Help" starts at 5 and the next key at 12.
    x += static_cast<int>(item.key.size()) + 1;
    Put(x, platform::kScreenRows, kStatusAttr, item.text);
    x += static_cast<int>(item.text.size()) + 3;
  }
}

std::string Decimal(long n) { return std::to_string(n); }

std::string Join(std::initializer_list<std::string_view> pieces) {
  std::string s;
  for (std::string_view p : pieces) s.append(p);
  return s;
}

}  // namespace toolkit::parts
