#include "common/colour_codes.h"

#include <string>

namespace common {
namespace {

constexpr char kEsc = '\x1B';

// Two ASCII digits per PC colour 0-7.
constexpr const char* kAnsiForeDigits[8] = {"30", "34", "32", "36", "31", "35", "33", "37"};
constexpr const char* kAnsiBackDigits[8] = {"40", "44", "42", "46", "41", "45", "43", "47"};

// Index = old bright + 2 * new bright + 4 * old blink + 8 * new blink.
constexpr uint8_t kForegroundForm[16] = {0, 1, 2, 0, 1, 1, 3, 3, 4, 5, 6, 4, 0, 5, 2, 0};

}  // namespace

void AnsiForeground(platform::ByteSink& out, AnsiState& state, uint8_t colour) {
  const uint8_t bright = (colour >> 3) & 1;
  const uint8_t blink = (colour >> 7) & 1;
  const char* fore = kAnsiForeDigits[colour & 7];
  const char* back = kAnsiBackDigits[state.AnsiBack & 7];
  const int index = (state.AnsiBright & 1) + 2 * bright + 4 * (state.AnsiBlink & 1) + 8 * blink;

  std::string seq(1, kEsc);
  seq += '[';
  switch (kForegroundForm[index]) {
    case 0: break;
    case 1: seq += "0;"; seq += back; seq += ';'; break;
    case 2: seq += "1;"; break;
    case 3: seq += "0;1;"; seq += back; seq += ';'; break;
    case 4: seq += "5;"; break;
    case 5: seq += "0;5;"; seq += back; seq += ';'; break;
    case 6: seq += "1;5;"; break;
  }
  seq += fore;
  seq += 'm';
  out.Put(seq);
  state.AnsiBright = bright;
  state.AnsiBlink = blink;
}

void AnsiBackground(platform::ByteSink& out, AnsiState& state, uint8_t colour) {
  const uint8_t back = colour & 7;
  std::string seq(1, kEsc);
  seq += '[';
  seq += kAnsiBackDigits[back];
  seq += 'm';
  out.Put(seq);
  state.AnsiBack = back;
}

void AnsiClearToEol(platform::ByteSink& out) { out.Put(std::string_view("\x1B[K", 3)); }
// Cursor home, then erase: erase display alone leaves the cursor where it was on
// the terminals callers use today (the BBS terminals of the DOS days homed it),
// so each screen would start where the last one ended.
void AnsiClearScreen(platform::ByteSink& out) { out.Put(std::string_view("\x1B[H\x1B[2J", 7)); }

void AvtSetAttribute(platform::ByteSink& out, uint8_t attribute) {
  const char seq[3] = {'\x16', '\x01', static_cast<char>(attribute & 0x7F)};
  out.Put(std::string_view(seq, 3));
}

void AvtClearToEol(platform::ByteSink& out) { out.Put(std::string_view("\x16\x07", 2)); }
void AvtClearScreen(platform::ByteSink& out) { out.Put(std::string_view("\x0C", 1)); }

}  // namespace common
