// PLACEHOLDER: not built yet.
#include "editor/startup.h"

namespace editor {
int RunVs6(int, char**) { return 0; }
}  // namespace editor
