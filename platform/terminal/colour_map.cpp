#include "platform/terminal/colour_map.h"

#include <array>

#include "platform/console/pc_colours.h"

namespace platform::terminal {

namespace {

// Entries 16-231 of the xterm palette are a 6 x 6 x 6 cube with the levels 0,
// 95, 135, 175, 215, 255, and 232-255 a grey ramp (8, 18, ... 238). The PC's
// levels 0, 85, 170, 255 lie next to 0, 95, 175, 255, its greys next to the
// ramp's 88 and 168. Entries 0-15 are avoided: they are whatever the
// terminal's theme makes them, and their brown is mostly olive.
constexpr std::array<int, 16> kPalette = {
    16, 19, 34, 37, 124, 127, 130, 248, 240, 63, 83, 87, 203, 207, 227, 231,
};

}  // namespace

int ShownOnEight(const CellColours& c, const ColourModel&) { return c.foreground + (c.bold ? 8 : 0); }

int ShownBackgroundOnEight(const CellColours& c, const ColourModel& model) {
  return c.background + (c.blink && model.blinkShowsBrightBackground ? 8 : 0);
}

ColourDepth DepthForColours(int colours) {
  if (colours >= 0x1000000) return ColourDepth::Direct;
  if (colours >= 256) return ColourDepth::Palette256;
  if (colours >= 16) return ColourDepth::Sixteen;
  if (colours >= 8) return ColourDepth::Eight;
  return ColourDepth::None;
}

int AnsiColour(int pc) { return platform::kAnsiOfPc[pc & 7] + (pc & 8); }

int PaletteColour(int pc) { return kPalette[pc & 15]; }

int RgbColour(int pc) {
  // Direct-colour terminal descriptions take numbers below 8 as the ANSI
  // colours of the theme; black is given as a black above that.
  const int rgb = static_cast<int>(platform::kPcRgb[pc & 15]);
  return rgb == 0 ? 0x010101 : rgb;
}

CellColours MapAttribute(uint8_t attr, bool brightBackground, const ColourModel& model) {
  const int fg = attr & 0x0F;
  const bool bit7 = (attr & 0x80) != 0;
  const int bg = (attr >> 4) & 0x07;
  const int bgBright = bg + (brightBackground && bit7 ? 8 : 0);
  CellColours c;
  c.blink = bit7 && !brightBackground;
  switch (model.depth) {
    case ColourDepth::None:
      c.foreground = c.background = -1;
      c.bold = (fg & 8) != 0;
      c.reverse = bg != 0 && bg != (fg & 7);
      break;
    case ColourDepth::Eight: {
      c.foreground = AnsiColour(fg & 7);
      c.background = AnsiColour(bg);
      c.bold = (fg & 8) != 0;
      if (brightBackground && bit7 && model.blinkShowsBrightBackground) c.blink = true;
      // Text that differs from its background only in the brightness that
      // this terminal cannot give the background (blue on light blue) would
      // vanish; it takes the other brightness of its colour, as bold does here.
      if (fg != bgBright && ShownOnEight(c, model) == ShownBackgroundOnEight(c, model)) c.bold = !c.bold;
      break;
    }
    case ColourDepth::Sixteen:
      c.foreground = AnsiColour(fg);
      c.background = AnsiColour(bgBright);
      break;
    case ColourDepth::Palette256:
      c.foreground = PaletteColour(fg);
      c.background = PaletteColour(bgBright);
      break;
    case ColourDepth::Direct:
      c.foreground = RgbColour(fg);
      c.background = RgbColour(bgBright);
      break;
  }
  return c;
}

}  // namespace platform::terminal
