#include "platform/terminal/key_decoder.h"

#define NCURSES_WIDECHAR 1
#include <curses.h>

#include <charconv>
#include <utility>

#include "platform/cp437.h"
#include "platform/keys.h"

namespace platform::terminal {

namespace {

namespace k = platform::keys;

// Scan codes of the keys beyond the Overview's list, as the BIOS gives them, so
// that a key the program does not use still arrives as a two-code key and is
// ignored like on the PC, instead of arriving as something else.
constexpr uint8_t kShiftTab = 15;
constexpr uint8_t kF2 = 60;
constexpr uint8_t kF11 = 133;
constexpr uint8_t kF12 = 134;

uint8_t FunctionKeyScan(int n) {
  if (n >= 1 && n <= 10) return static_cast<uint8_t>(k::kF1 + n - 1);
  return n == 11 ? kF11 : kF12;
}

// The first number of a CSI parameter string ("1;5" gives 1); 0 when absent.
int FirstParameter(std::string_view params) {
  int value = 0;
  const auto [ptr, ec] = std::from_chars(params.data(), params.data() + params.size(), value);
  if (ec != std::errc() || ptr == params.data()) return 0;
  return value;
}

std::optional<DosKey> TildeKey(int number) {
  switch (number) {
    case 1:
    case 7:
      return DosKey::Scan(k::kHome);
    case 2:
      return DosKey::Scan(k::kIns);
    case 3:
      return DosKey::Scan(k::kDel);
    case 4:
    case 8:
      return DosKey::Scan(k::kEnd);
    case 5:
      return DosKey::Scan(k::kPgUp);
    case 6:
      return DosKey::Scan(k::kPgDn);
    case 11: case 12: case 13: case 14: case 15:
      return DosKey::Scan(FunctionKeyScan(number - 10));
    case 17: case 18: case 19: case 20: case 21:
      return DosKey::Scan(FunctionKeyScan(number - 11));
    case 23: case 24:
      return DosKey::Scan(FunctionKeyScan(number - 12));
    default:
      return std::nullopt;  // bracketed paste marks, keys the PC did not have
  }
}

// The final letter shared by CSI and SS3 forms: cursor keys, Home, End, F1-F4.
std::optional<DosKey> LetterKey(char final) {
  switch (final) {
    case 'A': return DosKey::Scan(k::kUp);
    case 'B': return DosKey::Scan(k::kDown);
    case 'C': return DosKey::Scan(k::kRight);
    case 'D': return DosKey::Scan(k::kLeft);
    case 'H': return DosKey::Scan(k::kHome);
    case 'F': return DosKey::Scan(k::kEnd);
    case 'P': return DosKey::Scan(k::kF1);
    case 'Q': return DosKey::Scan(kF2);
    case 'R': return DosKey::Scan(kF2 + 1);
    case 'S': return DosKey::Scan(kF2 + 2);
    case 'Z': return DosKey::Scan(kShiftTab);
    default: return std::nullopt;
  }
}

EscapeParse Result(EscapeParse::Kind kind, size_t length, DosKey key = {}) {
  EscapeParse r;
  r.kind = kind;
  r.length = length;
  r.key = key;
  return r;
}

EscapeParse KeyOrIgnored(std::optional<DosKey> key, size_t length) {
  return key ? Result(EscapeParse::Kind::Key, length, *key) : Result(EscapeParse::Kind::Ignored, length);
}

EscapeParse Incomplete(std::string_view after) {
  // A sequence that never ends is dropped once it is longer than any real one.
  return after.size() >= kMaxEscapeLength ? Result(EscapeParse::Kind::Ignored, after.size())
                                          : Result(EscapeParse::Kind::Incomplete, 0);
}

// ESC [ < b ; x ; y M|m
EscapeParse ParseSgrMouse(std::string_view after) {
  int fields[3] = {0, 0, 0};
  int field = 0;  // a report with more fields is read to its end and dropped
  for (size_t i = 2; i < after.size(); ++i) {
    const char c = after[i];
    if (c >= '0' && c <= '9') {
      if (field <= 2 && fields[field] < 100000) fields[field] = fields[field] * 10 + (c - '0');
    } else if (c == ';') {
      ++field;
    } else if ((c == 'M' || c == 'm') && field == 2) {
      EscapeParse r = Result(EscapeParse::Kind::Mouse, i + 1);
      r.mouse = MouseReport{fields[0], fields[1], fields[2], c == 'm'};
      return r;
    } else if (c >= 0x40 && c <= 0x7E) {
      return Result(EscapeParse::Kind::Ignored, i + 1);
    } else {
      return Result(EscapeParse::Kind::LoneEsc, 0);
    }
  }
  return Incomplete(after);
}

// ESC [ M b x y, each of the three a byte 32 above its value.
EscapeParse ParseX10Mouse(std::string_view after) {
  if (after.size() < 5) return Result(EscapeParse::Kind::Incomplete, 0);
  // A release names no button here (the low bits are 3): it lets go of all.
  const int b = static_cast<uint8_t>(after[2]) - 32;
  EscapeParse r = Result(EscapeParse::Kind::Mouse, 5);
  r.mouse = MouseReport{b, static_cast<uint8_t>(after[3]) - 32, static_cast<uint8_t>(after[4]) - 32, (b & 3) == 3};
  return r;
}

EscapeParse ParseCsi(std::string_view after) {
  if (after.size() < 2) return Result(EscapeParse::Kind::Incomplete, 0);
  if (after[1] == '<') return ParseSgrMouse(after);
  if (after[1] == '[') {  // the Linux console's F1 to F5: ESC [ [ A to E
    if (after.size() < 3) return Result(EscapeParse::Kind::Incomplete, 0);
    const char c = after[2];
    if (c >= 'A' && c <= 'E') return Result(EscapeParse::Kind::Key, 3, DosKey::Scan(FunctionKeyScan(c - 'A' + 1)));
    return Result(EscapeParse::Kind::Ignored, 3);
  }
  if (after[1] == 'M') return ParseX10Mouse(after);
  for (size_t i = 1; i < after.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(after[i]);
    if (c >= 0x20 && c <= 0x3F) continue;  // parameters and intermediates
    if (c < 0x40 || c > 0x7E) return Result(EscapeParse::Kind::LoneEsc, 0);
    const std::string_view params = after.substr(1, i - 1);
    if (c == '~') return KeyOrIgnored(TildeKey(FirstParameter(params)), i + 1);
    return KeyOrIgnored(LetterKey(static_cast<char>(c)), i + 1);
  }
  return Incomplete(after);
}

EscapeParse ParseSs3(std::string_view after) {
  // Some terminals put a modifier digit between O and the letter.
  size_t i = 1;
  while (i < after.size() && after[i] >= '0' && after[i] <= '9') ++i;
  if (i >= after.size()) return Incomplete(after);
  const char c = after[i];
  if (c == 'M') return Result(EscapeParse::Kind::Key, i + 1, DosKey::Plain(k::kEnter));
  // The keypad in application mode sends its digits and signs as letters.
  if (c >= 'j' && c <= 'y') {
    static constexpr char kKeypad[] = "*+,-./0123456789";
    return Result(EscapeParse::Kind::Key, i + 1, DosKey::Plain(static_cast<uint8_t>(kKeypad[c - 'j'])));
  }
  if (c >= 0x40 && c <= 0x7E) return KeyOrIgnored(LetterKey(c), i + 1);
  return Result(EscapeParse::Kind::LoneEsc, 0);
}

}  // namespace

std::optional<DosKey> DecodeCursesKey(int keycode) {
  if (keycode >= KEY_F(1) && keycode <= KEY_F(12)) return DosKey::Scan(FunctionKeyScan(keycode - KEY_F0));
  switch (keycode) {
    case KEY_UP:
    case KEY_SR:
      return DosKey::Scan(k::kUp);
    case KEY_DOWN:
    case KEY_SF:
      return DosKey::Scan(k::kDown);
    case KEY_LEFT:
    case KEY_SLEFT:
      return DosKey::Scan(k::kLeft);
    case KEY_RIGHT:
    case KEY_SRIGHT:
      return DosKey::Scan(k::kRight);
    case KEY_HOME:
    case KEY_SHOME:
    case KEY_FIND:  // what some terminal descriptions call the key labelled Home
    case KEY_A1:
      return DosKey::Scan(k::kHome);
    case KEY_END:
    case KEY_SEND:
    case KEY_SELECT:  // ... and the key labelled End
    case KEY_C1:
      return DosKey::Scan(k::kEnd);
    case KEY_PPAGE:
    case KEY_SPREVIOUS:
    case KEY_A3:
      return DosKey::Scan(k::kPgUp);
    case KEY_NPAGE:
    case KEY_SNEXT:
    case KEY_C3:
      return DosKey::Scan(k::kPgDn);
    case KEY_IC:
    case KEY_SIC:
      return DosKey::Scan(k::kIns);
    case KEY_DC:
    case KEY_SDC:
      return DosKey::Scan(k::kDel);
    case KEY_BTAB:
      return DosKey::Scan(kShiftTab);
    case KEY_BACKSPACE:
      return DosKey::Plain(k::kBackspace);
    case KEY_ENTER:
      return DosKey::Plain(k::kEnter);
    default:
      return std::nullopt;
  }
}

std::optional<DosKey> DecodeTypedChar(char32_t ch) {
  switch (ch) {
    case U'\r':
    case U'\n':
      return DosKey::Plain(k::kEnter);
    case U'\b':
    case 0x7F:
      return DosKey::Plain(k::kBackspace);
    case U'\t':
      return DosKey::Plain(k::kTab);
    case 0x1B:
      return DosKey::Plain(k::kEsc);
    case 0:
      return std::nullopt;  // would read as the start of a two-code key
    default:
      break;
  }
  if (ch < 0x20) return DosKey::Plain(static_cast<uint8_t>(ch));
  if (ch >= 0x80 && ch < 0xA0) return std::nullopt;  // C1 controls are no characters
  if (const std::optional<uint8_t> code = UnicodeToCp437(ch)) {
    if (*code == 0) return std::nullopt;
    return DosKey::Plain(*code);
  }
  return std::nullopt;
}

EscapeParse ParseEscape(std::string_view after) {
  if (after.empty()) return Result(EscapeParse::Kind::Incomplete, 0);
  if (after[0] == '[') return ParseCsi(after);
  if (after[0] == 'O') return ParseSs3(after);
  return Result(EscapeParse::Kind::LoneEsc, 0);
}

}  // namespace platform::terminal
