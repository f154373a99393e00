// PLACEHOLDER: not built yet; replaced by the real flow.
#include "editor/colour_editor.h"

namespace editor {
void ChooseItemForColours(Vs6State&) {}
void ColourMenu(Vs6State&, int) {}
void PickItemColour(Vs6State&, int, int) {}
}  // namespace editor
