// The bulletin viewer: the items paged through as the callers will see them,
// from the main menu or for /V.
#pragma once
#include <cstdint>
#include "editor/vs6_state.h"
namespace editor {
// Where the viewer was started from, and so what it leaves behind: the main
// screen, or (for the /V switch) a cleared light-grey screen.
enum class ViewerMode : uint8_t { FromMenu, CommandLine };
// Pages through the items as the callers see them.
void ViewBulletins(Vs6State& state, ViewerMode mode);
}  // namespace editor
