#include "common/colour_codes.h"

#include <string_view>

namespace common {
namespace {

constexpr char kEsc = '\x1B';

// Index = old bright + 2 * new bright + 4 * old blink + 8 * new blink.
constexpr uint8_t kForegroundForm[16] = {0, 1, 2, 0, 1, 1, 3, 3, 4, 5, 6, 4, 0, 5, 2, 0};

// A sequence of at most "ESC[0;5;40;37m", made in place.
class Sequence {
 public:
  Sequence() { Add(kEsc).Add('['); }
  Sequence& Add(char c) {
    bytes_[size_++] = c;
    return *this;
  }
  Sequence& Add(std::string_view s) {
    for (const char c : s) Add(c);
    return *this;
  }
  // The two ASCII digits of a PC colour 0-7 as an ANSI foreground (3x) or background (4x).
  Sequence& Colour(char tens, uint8_t pc) {
    return Add(tens).Add(static_cast<char>('0' + platform::kAnsiOfPc[pc & 7]));
  }
  void SendTo(platform::ByteSink& out) const { out.Put(std::string_view(bytes_, size_)); }

 private:
  char bytes_[16];
  size_t size_ = 0;
};

}  // namespace

void AnsiForeground(platform::ByteSink& out, AnsiState& state, uint8_t colour) {
  const uint8_t bright = (colour >> 3) & 1;
  const uint8_t blink = (colour >> 7) & 1;
  const int index = (state.AnsiBright & 1) + 2 * bright + 4 * (state.AnsiBlink & 1) + 8 * blink;

  Sequence seq;
  const uint8_t back = state.AnsiBack;
  switch (kForegroundForm[index]) {
    case 0: break;
    case 1: seq.Add("0;").Colour('4', back).Add(';'); break;
    case 2: seq.Add("1;"); break;
    case 3: seq.Add("0;1;").Colour('4', back).Add(';'); break;
    case 4: seq.Add("5;"); break;
    case 5: seq.Add("0;5;").Colour('4', back).Add(';'); break;
    case 6: seq.Add("1;5;"); break;
  }
  seq.Colour('3', colour).Add('m').SendTo(out);
  state.AnsiBright = bright;
  state.AnsiBlink = blink;
}

void AnsiBackground(platform::ByteSink& out, AnsiState& state, uint8_t colour) {
  const uint8_t back = colour & 7;
  Sequence().Colour('4', back).Add('m').SendTo(out);
  state.AnsiBack = back;
}

void AnsiClearToEol(platform::ByteSink& out) { out.Put(std::string_view("\x1B[K", 3)); }
// Cursor home, then erase: erase display alone leaves the cursor where it was on
// the terminals callers use today (the BBS terminals of the DOS days homed it),
// so each screen would start where the last one ended.
void AnsiClearScreen(platform::ByteSink& out) { out.Put(std::string_view("\x1B[H\x1B[2J", 7)); }

void AnsiReset(platform::ByteSink& out, AnsiState& state) {
  out.Put(std::string_view("\x1B[0m", 4));
  state = AnsiState{};
}

void AvtSetAttribute(platform::ByteSink& out, uint8_t attribute) {
  const char seq[3] = {'\x16', '\x01', static_cast<char>(attribute & 0x7F)};
  out.Put(std::string_view(seq, 3));
}

void AvtClearToEol(platform::ByteSink& out) { out.Put(std::string_view("\x16\x07", 2)); }
void AvtClearScreen(platform::ByteSink& out) { out.Put(std::string_view("\x0C", 1)); }

}  // namespace common
