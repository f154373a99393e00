// PLACEHOLDER: not built yet; replaced by the real flow.
#include "editor/setup_screen.h"

namespace editor {
void SetupMenu(Vs6State&) {}
void EditSetting(Vs6State&, int) {}
}  // namespace editor
