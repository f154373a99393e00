// An AVATAR level 0 terminal of our own (no decoder is packaged anywhere), for
// the codes the display files use: ^L clears the screen, homes the cursor and
// sets the attribute to 3; ^V^A attr sets the attribute; ^V^G clears to the end
// of the row. CR and LF move as on any terminal, text wraps at the right edge
// and the screen scrolls at the bottom. The file is fed as a board feeds it:
// 04h and 05h are taken out and a lone 01h (not the 01h of ^V^A) is where the
// board waits for Return, so where a screen is read.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine_screen.h"
#include "platform/console/cp437.h"

namespace engine {

class AvatarTerminal {
 public:
  AvatarTerminal() { Clear(7); }

  // The screens at each 01h and at the end of the file. A code this terminal
  // does not know is a test failure.
  std::vector<Screen> Feed(std::string_view bytes) {
    std::vector<Screen> screens;
    for (size_t i = 0; i < bytes.size(); ++i) {
      const auto b = static_cast<uint8_t>(bytes[i]);
      switch (b) {
        case 0x01: screens.push_back(Snapshot()); break;
        case 0x04:
        case 0x05: break;
        case 0x0C: Clear(3); break;
        case '\r': column_ = 1, pendingWrap_ = false; break;
        case '\n': LineFeed(); break;
        case 0x16: {
          const int command = i + 1 < bytes.size() ? static_cast<uint8_t>(bytes[i + 1]) : -1;
          if (command == 0x01 && i + 2 < bytes.size()) {
            attribute_ = static_cast<uint8_t>(bytes[i + 2]);
            i += 2;
          } else if (command == 0x07) {
            for (int x = column_; x <= kColumns; ++x) screen_.at(x, row_) = {U' ', Fg(), Bg()};
            i += 1;
          } else {
            ADD_FAILURE() << "AVATAR code ^V " << command << " at byte " << i;
            return screens;
          }
          break;
        }
        default:
          if (b < 0x20) {
            ADD_FAILURE() << "control byte " << int(b) << " at byte " << i;
            return screens;
          }
          Print(b);
      }
    }
    screens.push_back(Snapshot());
    return screens;
  }

 private:
  int Fg() const { return attribute_ & 0x0F; }
  int Bg() const { return (attribute_ >> 4) & 0x07; }

  void Clear(uint8_t attribute) {
    attribute_ = attribute;
    for (int y = 1; y <= kRows; ++y)
      for (int x = 1; x <= kColumns; ++x) screen_.at(x, y) = {U' ', Fg(), Bg()};
    column_ = row_ = 1;
    pendingWrap_ = false;
    scrolled_ = 0;
    wrappedRows_.assign(kRows, false);
  }

  void LineFeed() {
    pendingWrap_ = false;
    if (row_ < kRows) {
      ++row_;
      return;
    }
    for (int y = 1; y < kRows; ++y) screen_.cells[static_cast<size_t>(y - 1)] = screen_.cells[static_cast<size_t>(y)];
    for (int x = 1; x <= kColumns; ++x) screen_.at(x, kRows) = {U' ', Fg(), Bg()};
    wrappedRows_.erase(wrappedRows_.begin());
    wrappedRows_.push_back(false);
    ++scrolled_;
  }

  // The last column holds its character and the cursor until the next one
  // arrives, as on a VT100, so a full row followed by CR LF leaves no empty row.
  void Print(uint8_t code) {
    if (pendingWrap_) {
      column_ = 1;
      LineFeed();
      wrappedRows_[static_cast<size_t>(row_ - 1)] = true;
    }
    screen_.at(column_, row_) = {platform::Cp437ToUnicode(code), Fg(), Bg()};
    if (column_ < kColumns) ++column_;
    else pendingWrap_ = true;
  }

  Screen Snapshot() const {
    Screen s = screen_;
    s.cursorColumn = column_;
    s.cursorRow = row_;
    s.scrolled = scrolled_;
    s.wrapped = 0;
    for (const bool w : wrappedRows_) s.wrapped += w ? 1 : 0;
    return s;
  }

  Screen screen_;
  uint8_t attribute_ = 7;
  int column_ = 1, row_ = 1;
  bool pendingWrap_ = false;
  int scrolled_ = 0;
  std::vector<bool> wrappedRows_;
};

}  // namespace engine
