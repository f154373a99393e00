// Adding and editing news items: the add and edit flows (item_editor.cpp), the
// text editor on the screen's text area (text_area.cpp), the numbered list the
// edit, delete and colour screens choose from (item_chooser.cpp), and the store
// of an item from the screen (store_item.cpp).
#pragma once
#include <cstdint>
#include <functional>
#include <string_view>
#include "editor/vs6_state.h"
#include "toolkit/help_viewer.h"
namespace editor {
void AddNewsItem(Vs6State& state);
void ChooseItemToEdit(Vs6State& state);
void EditNewsItem(Vs6State& state, int n);
bool AskSave(Vs6State& state);
// The numbered list, 15 items a page, used by the edit, delete and colour screens.
void ChooseNewsItem(Vs6State& state, std::string_view title, const std::function<void(int)>& action);
}  // namespace editor
