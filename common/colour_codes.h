// ANSI and AVATAR colour codes for the display files. The ANSI foreground
// emitter keeps the bright and blink state it last sent (for the whole run, not
// per file) and picks one of seven sequence forms; everything else is a fixed
// byte sequence. Writes go to a ByteSink, which throws platform::IoError when the
// file cannot be written.
#pragma once

#include <cstdint>

#include "platform/byte_sink.h"
#include "platform/console/pc_colours.h"

namespace common {

struct AnsiState {
  uint8_t AnsiBack = 0;    // 0-7
  uint8_t AnsiBright = 0;  // 0 or 1
  uint8_t AnsiBlink = 0;   // 0 or 1
};

void AnsiForeground(platform::ByteSink& out, AnsiState& state, uint8_t colour);
void AnsiBackground(platform::ByteSink& out, AnsiState& state, uint8_t colour);
void AnsiClearToEol(platform::ByteSink& out);
void AnsiClearScreen(platform::ByteSink& out);  // cursor home, then erase display
// Every attribute back to normal (ESC[0m), and the emitter's state with it:
// what a file sends first, whatever the terminal was left in before it.
void AnsiReset(platform::ByteSink& out, AnsiState& state);

void AvtSetAttribute(platform::ByteSink& out, uint8_t attribute);
void AvtClearToEol(platform::ByteSink& out);
void AvtClearScreen(platform::ByteSink& out);  // also resets the attribute to 3: colours go after it

using platform::MakeAttribute;

}  // namespace common
