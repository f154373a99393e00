// The console conventions that the editor's screens share: the editing window,
// the menus' upper-casing, text written as cells, and the console kept around
// a service that sets its own window and colours.
#pragma once

#include <cstdint>
#include <string_view>

namespace editor {

// The editing window: screen rows 3 to 24, window row r is screen row r + 2.
constexpr int kEditTop = 3;
constexpr int kEditBottom = 24;
void UseEditingWindow();
void UseWholeScreen();

// The menus' upper-casing: a to z only, whatever the locale.
constexpr uint8_t UpCase(uint8_t c) { return c >= 'a' && c <= 'z' ? static_cast<uint8_t>(c - 32) : c; }

// Writes bytes at the cursor in the current colours, one cell each. The console
// takes CR, LF, BS and BEL as movements; here they are shown as their glyphs, so
// a stored line or an echoed key never moves the text about.
void WriteCells(std::string_view cp437);

// Keeps the console's window, cursor and colours and puts them back when it
// goes, around services (help, the picker) that may set their own.
class ConsoleKeeper {
 public:
  ConsoleKeeper();
  ~ConsoleKeeper();
  ConsoleKeeper(const ConsoleKeeper&) = delete;
  ConsoleKeeper& operator=(const ConsoleKeeper&) = delete;

 private:
  int x1_, y1_, x2_, y2_, cx_, cy_;
  uint8_t attr_;
};

}  // namespace editor
