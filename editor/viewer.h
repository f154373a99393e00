// The bulletin viewer: the items paged through as the callers will see them,
// from the main menu or for /V.
#pragma once
#include <cstdint>
#include "editor/vs6_state.h"
namespace editor {
// Pages through the items as the callers see them. mode 0: from the main menu;
// 1: for the /V switch.
void ViewBulletins(Vs6State& state, uint8_t mode);
}  // namespace editor
