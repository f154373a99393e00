// Deleting one news item, chosen from the list and removed after a confirmation.
#pragma once

#include "editor/vs6_state.h"

namespace editor {

void ChooseItemToDelete(Vs6State& state);
// "Are you sure (Y/n) ??": Y or Enter removes item n; N, or the end of input, keeps it.
void ConfirmAndRemove(Vs6State& state, int n);
// Item n out of the table, the items after it moved up.
void RemoveNewsItem(Vs6State& state, int n);

}  // namespace editor
