/*
 * Checks the translation of curses key codes into the key values of a PC keyboard. DecodeCursesKey
 * gives an optional: a scan code or a plain character for a key the PC had, and nothing for the
 * rest. Several curses codes may lead to one PC key.
 */
#include "platform/terminal/key_decoder.h"

// Has to come before curses.h, which reads it to decide whether to declare the wide-character
// interface.
#define NCURSES_WIDECHAR 1
#include <curses.h>
#include <gtest/gtest.h>

#include "platform/console/keys.h"

namespace platform::terminal {
namespace {

namespace k = platform::keys;

constexpr DosKey Scan(uint8_t s) { return DosKey::Scan(s); }
constexpr DosKey Plain(uint8_t c) { return DosKey::Plain(c); }

TEST(CursesKeys, TheKeysOfThePcKeyboard) {
  struct Case {
    int keycode;
    DosKey expected;
  };
  // The function keys do not form one run: F2 is 60 and F10 is 68, but F11 jumps to 133. Back-tab
  // has a scan code, while Backspace and Enter come as characters.
  const Case cases[] = {
      {KEY_F(1), Scan(k::kF1)},
      {KEY_F(2), Scan(60)},
      {KEY_F(10), Scan(68)},
      {KEY_F(11), Scan(133)},
      {KEY_F(12), Scan(134)},
      {KEY_UP, Scan(k::kUp)},
      {KEY_DOWN, Scan(k::kDown)},
      {KEY_LEFT, Scan(k::kLeft)},
      {KEY_RIGHT, Scan(k::kRight)},
      {KEY_HOME, Scan(k::kHome)},
      {KEY_END, Scan(k::kEnd)},
      {KEY_PPAGE, Scan(k::kPgUp)},
      {KEY_NPAGE, Scan(k::kPgDn)},
      {KEY_IC, Scan(k::kIns)},
      {KEY_DC, Scan(k::kDel)},
      // Names some terminal descriptions give the Home and End keys.
      {KEY_FIND, Scan(k::kHome)},
      {KEY_SELECT, Scan(k::kEnd)},
      {KEY_A1, Scan(k::kHome)},
      {KEY_C1, Scan(k::kEnd)},
      {KEY_A3, Scan(k::kPgUp)},
      {KEY_C3, Scan(k::kPgDn)},
      // Shifted forms are the plain keys.
      {KEY_SLEFT, Scan(k::kLeft)},
      {KEY_SRIGHT, Scan(k::kRight)},
      {KEY_SHOME, Scan(k::kHome)},
      {KEY_BTAB, Scan(15)},
      {KEY_BACKSPACE, Plain(k::kBackspace)},
      {KEY_ENTER, Plain(k::kEnter)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keycode);
    // An empty optional ends the test here, before the next line would dereference it.
    ASSERT_TRUE(DecodeCursesKey(c.keycode).has_value());
    EXPECT_EQ(*DecodeCursesKey(c.keycode), c.expected);
  }
}

TEST(CursesKeys, KeysThePcDidNotHaveGiveNothing) {
  // Curses also reports events such as a resize or the mouse as key codes; they must not turn into
  // a keystroke. F13 is the first function key past the PC's twelve.
  for (int keycode : {KEY_RESIZE, KEY_MOUSE, KEY_F(13), KEY_F(24), KEY_PRINT, KEY_SUSPEND, KEY_HELP})
    EXPECT_FALSE(DecodeCursesKey(keycode).has_value()) << keycode;
}

}  // namespace
}  // namespace platform::terminal
