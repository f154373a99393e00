// PLACEHOLDER: not built yet; replaced by the real flow.
#include "editor/viewer.h"

namespace editor {
void ViewBulletins(Vs6State&, uint8_t) {}
}  // namespace editor
