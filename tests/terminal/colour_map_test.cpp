#include "platform/terminal/colour_map.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace platform::terminal {
namespace {

constexpr ColourModel kEight{ColourDepth::Eight, false};
constexpr ColourModel kLinuxConsole{ColourDepth::Eight, true};
constexpr ColourModel kSixteen{ColourDepth::Sixteen, false};
constexpr ColourModel k256{ColourDepth::Palette256, false};
constexpr ColourModel kDirect{ColourDepth::Direct, false};

// ANSI numbers: 0 black, 1 red, 2 green, 3 yellow (brown), 4 blue, 5 magenta,
// 6 cyan, 7 white.
TEST(ColourMap, PcColoursInAnsiOrder) {
  const int expected[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
  for (int pc = 0; pc < 16; ++pc) EXPECT_EQ(AnsiColour(pc), expected[pc]) << pc;
}

TEST(ColourMap, DepthFromTheTerminalsColourCount) {
  EXPECT_EQ(DepthForColours(-1), ColourDepth::None);
  EXPECT_EQ(DepthForColours(0), ColourDepth::None);
  EXPECT_EQ(DepthForColours(8), ColourDepth::Eight);
  EXPECT_EQ(DepthForColours(15), ColourDepth::Eight);
  EXPECT_EQ(DepthForColours(16), ColourDepth::Sixteen);
  EXPECT_EQ(DepthForColours(88), ColourDepth::Sixteen);
  EXPECT_EQ(DepthForColours(256), ColourDepth::Palette256);
  EXPECT_EQ(DepthForColours(0x1000000), ColourDepth::Direct);
}

TEST(ColourMap, EveryAttributeOnEachKindOfTerminal) {
  struct Case {
    const char* what;
    uint8_t attr;
    bool bright;
    ColourModel model;
    CellColours expected;  // foreground, background, bold, blink, reverse
  };
  const Case cases[] = {
      {"grey on black", 0x07, false, kEight, {7, 0, false, false, false}},
      {"white on blue: bold, red/blue swapped", 0x1F, false, kEight, {7, 4, true, false, false}},
      {"red on blue", 0x14, false, kEight, {1, 4, false, false, false}},
      {"yellow on brown", 0x6E, false, kEight, {3, 3, true, false, false}},
      {"dark grey is bold black", 0x08, false, kEight, {0, 0, true, false, false}},
      {"blinking light cyan on red", 0xCB, false, kEight, {6, 1, true, true, false}},
      {"bright background lost where blink would blink", 0xCB, true, kEight, {6, 1, true, false, false}},
      {"bright background by blink on the Linux console", 0xCB, true, kLinuxConsole, {6, 1, true, true, false}},
      {"blink stays blink on the Linux console", 0x8B, false, kLinuxConsole, {6, 0, true, true, false}},
      {"sixteen: bright text without bold", 0x1F, false, kSixteen, {15, 4, false, false, false}},
      {"sixteen: bright background", 0xCB, true, kSixteen, {14, 9, false, false, false}},
      {"sixteen: blink", 0xCB, false, kSixteen, {14, 1, false, true, false}},
      {"256: grey on black", 0x07, false, k256, {248, 16, false, false, false}},
      {"256: brown on light grey", 0x76, false, k256, {130, 248, false, false, false}},
      {"256: bright white on bright blue", 0x9F, true, k256, {231, 63, false, false, false}},
      {"direct: brown on blue", 0x16, false, kDirect, {0xAA5500, 0x0000AA, false, false, false}},
      {"direct: black is a black the theme cannot change",
       0x00,
       false,
       kDirect,
       {0x010101, 0x010101, false, false, false}},
      {"no colour: a coloured background inverts",
       0x1F,
       false,
       ColourModel{ColourDepth::None, false},
       {-1, -1, true, false, true}},
      {"no colour: grey on black plain",
       0x07,
       false,
       ColourModel{ColourDepth::None, false},
       {-1, -1, false, false, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(MapAttribute(c.attr, c.bright, c.model), c.expected);
  }
}

// The xterm palette by its definition: the 6 x 6 x 6 cube from 16, the grey
// ramp from 232.
int XtermRgb(int index) {
  if (index >= 232) {
    const int v = 8 + 10 * (index - 232);
    return v << 16 | v << 8 | v;
  }
  static constexpr int kLevels[6] = {0, 95, 135, 175, 215, 255};
  const int i = index - 16;
  return kLevels[i / 36] << 16 | kLevels[i / 6 % 6] << 8 | kLevels[i % 6];
}

TEST(ColourMap, The256PaletteEntriesAreNearThePcColours) {
  for (int pc = 0; pc < 16; ++pc) {
    SCOPED_TRACE(pc);
    const int index = PaletteColour(pc);
    ASSERT_GE(index, 16);  // not the theme-dependent first sixteen
    const int got = XtermRgb(index), want = RgbColour(pc) == 0x010101 ? 0 : RgbColour(pc);
    for (int shift : {16, 8, 0}) EXPECT_LE(std::abs((got >> shift & 0xFF) - (want >> shift & 0xFF)), 10) << shift;
  }
  // Brown is brown: red, half as much green, no blue; not the olive of ANSI 3.
  const int brown = XtermRgb(PaletteColour(6));
  EXPECT_GT(brown >> 16 & 0xFF, 150);
  EXPECT_LT(brown >> 8 & 0xFF, 110);
  EXPECT_EQ(brown & 0xFF, 0);
}

}  // namespace
}  // namespace platform::terminal

namespace platform::terminal {
namespace {

// Every attribute, with bright backgrounds on and off: text that a terminal of
// sixteen colours shows on a different colour from its background stays so on
// eight colours (bold counting as the bright form there, and the Linux
// console's blink as a bright background), and only the brightness of the text
// ever changes for it.
TEST(ColourMap, NothingVisibleOnSixteenColoursVanishesOnEight) {
  int mended = 0;
  for (const ColourModel& eight : {kEight, kLinuxConsole}) {
    for (const bool bright : {false, true}) {
      for (int a = 0; a < 256; ++a) {
        const auto attr = static_cast<uint8_t>(a);
        SCOPED_TRACE(::testing::Message()
                     << "attribute " << a << " bright " << bright << " linux " << eight.blinkShowsBrightBackground);
        const CellColours sixteen = MapAttribute(attr, bright, kSixteen);
        const CellColours shown = MapAttribute(attr, bright, eight);
        if (sixteen.foreground != sixteen.background) {
          EXPECT_NE(ShownOnEight(shown, eight), ShownBackgroundOnEight(shown, eight));
        }
        EXPECT_EQ(shown.foreground, AnsiColour(a & 7));
        EXPECT_EQ(shown.background, AnsiColour((a >> 4) & 7));
        if (shown.bold != ((a & 8) != 0)) ++mended;
      }
    }
  }
  EXPECT_GT(mended, 0);
}

TEST(ColourMap, TheMainMenusTaglineOnEightColours) {
  // Blue (1) on light blue (9, a bright background): bold blue on blue where
  // the background cannot be bright, plain blue on the Linux console's bright
  // blue; text in its background's own colour stays so.
  EXPECT_EQ(MapAttribute(0x91, true, kEight), (CellColours{4, 4, true, false, false}));
  EXPECT_EQ(MapAttribute(0x91, true, kLinuxConsole), (CellColours{4, 4, false, true, false}));
  EXPECT_EQ(MapAttribute(0x11, false, kEight), (CellColours{4, 4, false, false, false}));
  EXPECT_EQ(MapAttribute(0x99, true, kEight), (CellColours{4, 4, true, false, false}));
}

}  // namespace
}  // namespace platform::terminal
