#pragma once
#include <cstdint>
#include "editor/vs6_state.h"
namespace editor {
// Writes the ANSI, AVATAR and ASCII bulletin files. silent 0: interactive (the
// confirmation box follows); any other value: silent (/W).
void WriteBulletinFiles(Vs6State& state, uint8_t silent);
// The news items as plain text on the printer.
void PrintBulletin(Vs6State& state);
}  // namespace editor
