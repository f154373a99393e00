// Adding and editing news items: the header line, then the text typed into
// the screen's text area (text_area.h), then the question whether to keep it
// and the store (store_item.h). The kept text after a hang-up reopens the same
// editor (kept_text_offer.h).
#pragma once

#include <cstdint>
#include <string_view>

#include "editor/vs6_state.h"
#include "toolkit/help_viewer.h"

namespace editor {

void AddNewsItem(Vs6State& state);
void ChooseItemToEdit(Vs6State& state);
void EditNewsItem(Vs6State& state, int n);

// The item editor's screen under the given instruction line, in the editing
// window, light grey on black, with the cursor shown in its normal shape and
// the pointer hidden.
void ShowEditorScreen(std::string_view title);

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

}  // namespace editor
