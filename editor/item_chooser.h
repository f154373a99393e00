// The numbered list of items, 15 a page, from which the edit, delete and
// colour screens take the item to work on.
#pragma once

#include <functional>
#include <string_view>

#include "editor/vs6_state.h"

namespace editor {

// The list under the title; each number answered runs the action on that item.
// The main screen is back at the end and the table has been saved.
void ChooseNewsItem(Vs6State& state, std::string_view title, const std::function<void(int)>& action);

}  // namespace editor
