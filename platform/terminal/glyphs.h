// What a terminal is sent for each CP437 code. In a UTF-8 locale every code is
// its PC glyph; elsewhere the box drawing, shades and arrows become the
// terminal's own line-drawing set and the rest plain ASCII look-alikes. Either
// way no code ever reaches the terminal as a control character.
#pragma once

#include <cstdint>

namespace platform::terminal {

struct Glyph {
  enum class Kind {
    Unicode,      // ch is the character to show
    LineDrawing,  // ch is the letter of the terminal's alternate set ('q' a horizontal line, ...)
    Ascii,        // ch is a printable ASCII character
  };
  Kind kind = Kind::Ascii;
  char32_t ch = U' ';
};

Glyph GlyphFor(uint8_t code, bool unicodeLocale);

// What a letter of the line-drawing set is sent as on a terminal whose
// description maps the letters to its own alternate set as `acsc` says
// (pairs of letter and character; null when it has none): that character in
// the alternate set, or, for a letter the terminal lacks, a plain ASCII
// stand-in ('-' for a horizontal line, '+' for a corner, '#' for a block).
struct LineDrawingChar {
  char ch = ' ';
  bool altCharset = false;
};
LineDrawingChar LineDrawingFor(char letter, const char* acsc);

}  // namespace platform::terminal
