// vsnews board, and the refusal of a vestamar.toml that cannot be taken, which
// every command that reads the board's settings gives alike.
#pragma once

#include "common/board_settings.h"

namespace scripting {

class Session;

int Board(Session& s);

// A vestamar.toml that cannot be taken, refused: its line, then what it may hold.
int RefuseBoardSettings(Session& s, const common::BoardSettingsLoad& load);

}  // namespace scripting
