#include "platform/terminal/glyphs.h"

#include <array>
#include <utility>

#include "platform/console/cp437.h"

namespace platform::terminal {

namespace {

// Letters of the VT100 alternate character set, as curses names them.
constexpr char kHLine = 'q', kVLine = 'x', kUpperLeft = 'l', kUpperRight = 'k', kLowerLeft = 'm', kLowerRight = 'j',
               kLeftTee = 't', kRightTee = 'u', kBottomTee = 'v', kTopTee = 'w', kCross = 'n', kCheckerBoard = 'a',
               kBlock = '0', kBoard = 'h', kDiamond = '`', kDegree = 'f', kPlusMinus = 'g', kBullet = '~',
               kLeftArrow = ',', kRightArrow = '+', kUpArrow = '-', kDownArrow = '.', kLessEqual = 'y',
               kGreaterEqual = 'z', kPi = '{', kSterling = '}';

// One table entry. With lineDrawing set, ch is a letter of the alternate set that still has to go
// through LineDrawingFor; without it, ch is shown as it stands.
struct Fallback {
  char ch;
  bool lineDrawing;
};

// L and A set only the flag, so the wrong one changes the meaning: L('x') is a vertical line,
// A('x') the letter x.
constexpr Fallback L(char c) { return {c, true}; }
constexpr Fallback A(char c) { return {c, false}; }

// Codes 0-31, then 127-255. Double and mixed lines become single ones: the
// alternate set has no others.
// clang-format off
constexpr std::array<Fallback, 32> kLow = {
    A(' '), A('o'), A('O'), A('v'), L(kDiamond), A('+'), A('+'), L(kBullet),          // 0-7
    A('#'), A('o'), A('#'), A('o'), A('o'), A('d'), A('d'), A('*'),                    // 8-15
    L(kRightArrow), L(kLeftArrow), A('|'), A('!'), A('P'), A('S'), A('_'), A('|'),     // 16-23
    L(kUpArrow), L(kDownArrow), L(kRightArrow), L(kLeftArrow), A('L'), A('-'),         // 24-29
    L(kUpArrow), L(kDownArrow),                                                        // 30-31
};
// clang-format on

// clang-format off
constexpr std::array<Fallback, 129> kHigh = {
    A('^'),                                                                            // 127
    A('C'), A('u'), A('e'), A('a'), A('a'), A('a'), A('a'), A('c'),                    // 128-135
    A('e'), A('e'), A('e'), A('i'), A('i'), A('i'), A('A'), A('A'),                    // 136-143
    A('E'), A('a'), A('A'), A('o'), A('o'), A('o'), A('u'), A('u'),                    // 144-151
    A('y'), A('O'), A('U'), A('c'), L(kSterling), A('Y'), A('P'), A('f'),              // 152-159
    A('a'), A('i'), A('o'), A('u'), A('n'), A('N'), A('a'), A('o'),                    // 160-167
    A('?'), A('-'), A('-'), A('/'), A('/'), A('!'), A('<'), A('>'),                    // 168-175
    L(kBoard), L(kCheckerBoard), L(kCheckerBoard), L(kVLine),                          // 176-179
    L(kRightTee), L(kRightTee), L(kRightTee), L(kUpperRight),                          // 180-183
    L(kUpperRight), L(kRightTee), L(kVLine), L(kUpperRight),                           // 184-187
    L(kLowerRight), L(kLowerRight), L(kLowerRight), L(kUpperRight),                    // 188-191
    L(kLowerLeft), L(kBottomTee), L(kTopTee), L(kLeftTee),                             // 192-195
    L(kHLine), L(kCross), L(kLeftTee), L(kLeftTee),                                    // 196-199
    L(kLowerLeft), L(kUpperLeft), L(kBottomTee), L(kTopTee),                           // 200-203
    L(kLeftTee), L(kHLine), L(kCross), L(kBottomTee),                                  // 204-207
    L(kBottomTee), L(kTopTee), L(kTopTee), L(kLowerLeft),                              // 208-211
    L(kLowerLeft), L(kUpperLeft), L(kUpperLeft), L(kCross),                            // 212-215
    L(kCross), L(kLowerRight), L(kUpperLeft), L(kBlock),                               // 216-219
    L(kBlock), L(kBlock), L(kBlock), L(kBlock),                                        // 220-223
    A('a'), A('B'), A('G'), L(kPi), A('S'), A('s'), A('u'), A('t'),                    // 224-231
    A('F'), A('O'), A('O'), A('d'), A('8'), A('o'), A('e'), A('n'),                    // 232-239
    A('='), L(kPlusMinus), L(kGreaterEqual), L(kLessEqual), A('('), A(')'), A('/'), A('~'),  // 240-247
    L(kDegree), L(kBullet), A('.'), A('v'), A('n'), A('2'), L(kBullet), A(' '),        // 248-255
};
// clang-format on

// The ASCII stand-ins of the letters, as terminals without the alternate set
// have long been drawn.
constexpr std::array<std::pair<char, char>, 26> kStandIns = {{
    {kHLine, '-'},      {kVLine, '|'},        {kUpperLeft, '+'}, {kUpperRight, '+'},   {kLowerLeft, '+'},
    {kLowerRight, '+'}, {kLeftTee, '+'},      {kRightTee, '+'},  {kBottomTee, '+'},    {kTopTee, '+'},
    {kCross, '+'},      {kCheckerBoard, ':'}, {kBlock, '#'},     {kBoard, '#'},        {kDiamond, '+'},
    {kDegree, '\''},    {kPlusMinus, '#'},    {kBullet, 'o'},    {kLeftArrow, '<'},    {kRightArrow, '>'},
    {kUpArrow, '^'},    {kDownArrow, 'v'},    {kLessEqual, '<'}, {kGreaterEqual, '>'}, {kPi, '*'},
    {kSterling, 'f'},
}};

}  // namespace

// The first usable pair for the letter wins. With acsc "qqxx", 'x' skips the pair "qq" and gives
// {'x', true}; with a null acsc it gives {'|', false} from kStandIns.
LineDrawingChar LineDrawingFor(char letter, const char* acsc) {
  if (acsc != nullptr) {
    // Both halves of a pair are tested, so a string of odd length stops at its last lone character
    // and the step of two never jumps over the terminator.
    for (const char* p = acsc; p[0] != '\0' && p[1] != '\0'; p += 2) {
      // A mapping to a control character would act on the terminal.
      const auto shown = static_cast<unsigned char>(p[1]);
      if (p[0] == letter && shown >= 0x20 && shown < 0x7F) return {p[1], true};
    }
  }
  for (const auto& [l, standIn] : kStandIns)
    if (l == letter) return {standIn, false};
  // Letters that GlyphFor returns do not get here, since each one used in kLow and kHigh has a row
  // in kStandIns. A letter added to those tables needs a row too, or it shows as a blank.
  return {' ', false};
}

// Outside a Unicode locale the Kind tells the caller what ch means, and a LineDrawing letter must
// not be printed directly.
Glyph GlyphFor(uint8_t code, bool unicodeLocale) {
  if (unicodeLocale) return Glyph{Glyph::Kind::Unicode, Cp437ToUnicode(code)};
  if (code >= 32 && code < 127) return Glyph{Glyph::Kind::Ascii, static_cast<char32_t>(code)};
  // The tables leave out 32 to 126, handled above, so the high one starts at 127: code 196 reads
  // kHigh[69], the letter 'q', and code 255 reads kHigh[128], its last entry.
  const Fallback f = code < 32 ? kLow[code] : kHigh[code - 127];
  return Glyph{f.lineDrawing ? Glyph::Kind::LineDrawing : Glyph::Kind::Ascii, static_cast<char32_t>(f.ch)};
}

}  // namespace platform::terminal
