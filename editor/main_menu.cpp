// PLACEHOLDER: not built yet; replaced by the real flow.
#include "editor/main_menu.h"

namespace editor {
void MainMenu(Vs6State&) {}
}  // namespace editor
