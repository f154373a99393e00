// The PC's attribute byte in terms a terminal understands: which of its
// colours, and whether bold or blink stands in for what it cannot show.
#pragma once

#include <cstdint>

namespace platform::terminal {

enum class ColourDepth {
  None,        // no colour at all
  Eight,       // the ANSI eight: bright text by bold
  Sixteen,     // the ANSI eight and their bright forms
  Palette256,  // the xterm palette: cube and grey ramp entries near the PC's colours
  Direct,      // 24-bit colour: the PC's colours exactly
};

// From the number of colours terminfo reports.
ColourDepth DepthForColours(int colours);

struct ColourModel {
  ColourDepth depth = ColourDepth::Eight;
  // The Linux console shows the blink attribute as a bright background (it
  // does not blink): there a bright background can be had even on eight colours.
  bool blinkShowsBrightBackground = false;
};

// The ANSI colour number of a PC colour (0-15). The two orders differ: ANSI
// counts red as 1 and blue as 4, the PC the other way round.
int AnsiColour(int pc);
// The 256-colour palette entry nearest to a PC colour.
int PaletteColour(int pc);
// The PC colour as 0xRRGGBB.
int RgbColour(int pc);

struct CellColours {
  int foreground = 7;  // a colour number of the terminal (-1 for none)
  int background = 0;
  bool bold = false;
  bool blink = false;
  bool reverse = false;  // without colour: the cell is shown inverted
  friend bool operator==(const CellColours&, const CellColours&) = default;
};

// What a terminal of eight colours shows for mapped colours, as ANSI colour
// numbers 0-15: bold text in the bright form of its colour, and on the Linux
// console a blinking cell on the bright form of its background.
int ShownOnEight(const CellColours& c, const ColourModel& model);
int ShownBackgroundOnEight(const CellColours& c, const ColourModel& model);

// How a cell of that attribute is shown. Bit 7 means blinking, or a bright
// background once the screen is set for bright backgrounds. On eight colours,
// text never takes the colour its background is shown in unless it had the
// background's own colour to begin with.
CellColours MapAttribute(uint8_t attr, bool brightBackground, const ColourModel& model);

}  // namespace platform::terminal
