// The item editor's screen, on which an item is typed.
#pragma once

namespace editor::screens {

// The item editor's screen with its header field, text area blank; leaves the
// window at (1, 3)-(80, 24).
void DrawEditorScreen();

}  // namespace editor::screens
