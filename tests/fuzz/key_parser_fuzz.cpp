// The key parser of every input path on arbitrary terminal input, a byte of FFh
// standing for "the wait for more ran out here". Properties: whatever was held
// comes out once the wait is over; every key is one the PC could give (a
// two-code key has a scan code, a glyph a code); input without ESC or bytes
// above 7Fh comes out as its own codes, in order; a key read never sees the
// glyph of a control code, a read for a character does.
#include <cstddef>
#include <cstdint>
#include <string>
#include <variant>

#include "fuzz_check.h"
#include "platform/console/key_parser.h"

using platform::DosKey;
using platform::KeyParser;
using platform::KeyQueue;
using platform::MouseReport;
using platform::ReadAs;

namespace {

// What an ASCII byte without ESC must give, as codes.
std::string Expected(uint8_t b) {
  switch (b) {
    case 0: return std::string("\0\3", 2);
    case '\n':
    case '\r': return "\r";
    case '\b':
    case 0x7F: return "\b";
    default: return std::string(1, static_cast<char>(b));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  KeyParser parser;
  KeyQueue keys, chars;
  std::string codes, expected, keyCodes;  // keyCodes: without glyphs of control codes
  bool plain = true;                      // no ESC and nothing above 7Fh
  auto drain = [&] {
    while (parser.HasEvent()) {
      const KeyParser::Event e = parser.TakeEvent();
      if (const auto* key = std::get_if<DosKey>(&e)) {
        if (key->twoCode) {
          FUZZ_CHECK(key->code != 0 && !key->glyph);
          codes += '\0';
          keyCodes += '\0';
        } else if (key->glyph) {
          FUZZ_CHECK(key->code != 0);
        }
        codes += static_cast<char>(key->code);
        if (!platform::IsGlyphOfControl(*key)) keyCodes += static_cast<char>(key->code);
        keys.Push(*key);
        chars.Push(*key);
      } else {
        const auto& m = std::get<MouseReport>(e);
        FUZZ_CHECK(m.column >= -32 && m.column < 1000000 && m.row >= -32 && m.row < 1000000);
        plain = false;
      }
    }
  };
  for (size_t i = 0; i < size; ++i) {
    const uint8_t b = data[i];
    if (b == 0xFF) {
      parser.TimeOut();
      FUZZ_CHECK(parser.WaitMs() == -1);
    } else {
      if (b == 0x1B || b >= 0x80) plain = false;
      if (plain) expected += Expected(b);
      parser.Feed(b);
      const int wait = parser.WaitMs();
      FUZZ_CHECK(wait == -1 || wait == 25 || wait == 10);
    }
    drain();
  }
  parser.TimeOut();
  drain();
  FUZZ_CHECK(parser.WaitMs() == -1 && !parser.HasEvent());
  if (plain) FUZZ_CHECK(codes == expected);

  // The codes a key read and a read for a character see.
  std::string read, readChars;
  while (keys.Waiting()) read += static_cast<char>(keys.Take());
  while (chars.Waiting(ReadAs::Character)) readChars += static_cast<char>(chars.Take(ReadAs::Character));
  FUZZ_CHECK(read == keyCodes);
  FUZZ_CHECK(readChars == codes);
  return 0;
}
