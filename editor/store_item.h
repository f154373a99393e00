// Saving an item from the item editor: the text back out of the screen's
// cells, dated, recorded in the history file when the option is on, justified,
// and the table written.
#pragma once

#include "editor/vs6_state.h"

namespace editor {

// The save of item n from the text area: its 18 rows back into the item, the
// date, the history record, the justification. On false a save failed and has been
// reported, and item n and ItemCount are as they were before the call (the
// screen, the only copy of the text, is untouched). historyDone: true on entry
// when an earlier attempt of the same save already appended the record; set
// true when this call appends it.
bool StoreItemChecked(Vs6State& state, int n, bool& historyDone);

}  // namespace editor
