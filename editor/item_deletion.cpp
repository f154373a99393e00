// PLACEHOLDER: not built yet; replaced by the real flow.
#include "editor/deletion.h"

namespace editor {
void ChooseItemToDelete(Vs6State&) {}
void ConfirmAndRemove(Vs6State&, int) {}
void RemoveNewsItem(Vs6State&, int) {}
}  // namespace editor
