// The setup screen's drawing: the settings and their buttons. The setup flow
// itself is the editor's (editor/setup_screen.h).
#pragma once

#include "common/config_file.h"

namespace editor::screens {

// The setup screen with the current settings and its ten buttons; leaves the
// window's top left at (1, 3).
void DrawSetupScreen(const common::ConfigRecord& config);

}  // namespace editor::screens
