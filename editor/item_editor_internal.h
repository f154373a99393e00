// Pieces shared by the item editor's flows (add, edit, the chooser, the store)
// and by the main menu, the viewer and the deletion, colour and setup screens,
// which run inside the same console conventions.
#pragma once

#include <cstdint>
#include <string_view>

#include "common/news_file.h"
#include "editor/vs6_state.h"
#include "toolkit/help_viewer.h"
#include "toolkit/screen_services.h"

namespace editor::detail {

// The editing window: screen rows 3 to 24, window row r is screen row r + 2.
constexpr int kEditTop = 3;
constexpr int kEditBottom = 24;
void UseEditingWindow();
void UseWholeScreen();
// The item editor's screen under the given instruction line, in the editing
// window, light grey on black, with the cursor shown in its normal shape and
// the pointer hidden.
void ShowEditorScreen(std::string_view title);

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

// What one run of the text editor keeps between its loop passes and across a
// save that failed and sent the operator back to the text.
struct TextAreaSession {
  bool insert = false;
};
void RunTextArea(Vs6State& state, toolkit::HelpTopic helpTopic, TextAreaSession& session);

// The save of item n from the text area: its 18 rows back into the item, the
// date, the history record, the justification. On false a save failed and has been
// reported, and item n and ItemCount are as they were before the call (the
// screen, the only copy of the text, is untouched). historyDone: true on entry
// when an earlier attempt of the same save already appended the record; set
// true when this call appends it.
bool StoreItemChecked(Vs6State& state, int n, bool& historyDone);

// The question, the store and the way back to the text after a failed save,
// shared by the add and the edit flow. Returns when the operator has answered
// N, or Y and the item is saved. fg and bg are the colours the text is typed in.
// The result: true when the table was saved as the last step (the add flow then
// need not save it again on the way out).
bool EditUntilSavedOrDropped(Vs6State& state, int n, toolkit::HelpTopic helpTopic, uint8_t fg, uint8_t bg);

// The mouse values cleared before the text editor starts.
void ForgetMouse(InputState& in);
// The item flows end here: the table written (unless the save just did it),
// and the main screen back.
void LeaveEditor(Vs6State& state, bool tableJustSaved);

}  // namespace editor::detail
