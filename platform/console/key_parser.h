// Turning what a terminal sends into the PC keyboard's codes, for every input
// path: the bytes of typed characters (UTF-8), control keys, the escape
// sequences of the cursor and function keys, Alt keys (ESC and a character at
// once) and SGR or X10 mouse reports. No terminal library is needed: the line
// backend feeds it stdin's bytes, the terminal backend what curses hands over
// as characters (its own key codes it maps itself).
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace platform {

// One key as the BIOS gives it: a single code, or 0 followed by a scan code.
// `glyph` marks a code that a typed or pasted character gave (é, ☺, ←), not a
// key: the glyph of a control code is text, never that control key.
struct DosKey {
  bool twoCode = false;
  uint8_t code = 0;  // the scan code when twoCode
  bool glyph = false;

  static constexpr DosKey Plain(uint8_t c) { return DosKey{false, c, false}; }
  static constexpr DosKey Scan(uint8_t s) { return DosKey{true, s, false}; }
  static constexpr DosKey Glyph(uint8_t c) { return DosKey{false, c, true}; }
  friend bool operator==(const DosKey&, const DosKey&) = default;
};

// A glyph whose code is a control key's (1 to 30) stands for a character only.
constexpr bool IsGlyphOfControl(const DosKey& key) { return key.glyph && key.code >= 1 && key.code <= 0x1E; }

// A mouse report in the SGR (1006) form: ESC [ < b ; x ; y M (press or motion)
// or m (release), or the older X10 form. Columns and rows count from 1.
struct MouseReport {
  int buttonCode = 0;  // the b field: low two bits the button, +32 motion, +64 wheel
  int column = 0;
  int row = 0;
  bool release = false;
  friend bool operator==(const MouseReport&, const MouseReport&) = default;
};

// The Alt form of a key typed with Alt held (the character the terminal sends
// after ESC, or with the eighth bit set): 0 and the PC's scan code. Letters in
// either case, digits, the punctuation keys of the main block (shifted or not),
// Backspace, Tab and Enter have one; other characters have none.
std::optional<DosKey> AltKey(char ch);
// The same for a terminal that sends Alt as the eighth bit of the character
// (Meta): 80h to FFh with an Alt key in their low seven bits.
std::optional<DosKey> MetaKey(char32_t ch);

// A character decoded from what was typed. Enter (CR or LF), both forms of
// Backspace, Tab and Esc become their codes and other control characters stay as
// they are (Ctrl-A is 1, as on the PC); NUL is the PC's Ctrl-@ (0, then scan
// code 3). A printable character is taken as a glyph when code page 437 holds
// it and ignored otherwise.
std::optional<DosKey> DecodeChar(char32_t ch);

// What the bytes after an ESC make.
struct EscapeParse {
  enum class Kind {
    Incomplete,  // a sequence has begun but not ended; more bytes may come
    Key,         // a key; `length` bytes after the ESC belong to it
    Mouse,       // a mouse report of `length` bytes
    Ignored,     // a whole sequence that stands for nothing here (dropped)
    LoneEsc,     // the ESC stands alone: the Esc key; the bytes after it are typed keys
  };
  Kind kind = Kind::LoneEsc;
  size_t length = 0;
  DosKey key;
  MouseReport mouse;
};

// `after` holds what followed the ESC, as far as it has arrived (a byte of 128
// or more ends any sequence). CSI (ESC [) and SS3 (ESC O) sequences of the
// xterm, VT, rxvt, screen and Linux console families are known, with or without
// modifier parameters (ESC [ 1 ; 5 A is Up); ESC and one other character is an
// Alt key (or, when the PC has no such Alt key, dropped).
EscapeParse ParseEscape(std::string_view after);

// Longest escape sequence worth waiting for; a longer one is dropped.
constexpr size_t kMaxEscapeLength = 32;

// Characters in (or bytes, which it makes into characters first), keys and
// mouse reports out, in the order they were typed. What may begin something
// longer (ESC, the first characters of a sequence, the first bytes of a UTF-8
// character) is held until the rest comes or the caller says that the wait for
// it is over: an ESC with nothing after it within `escWaitMs` is the Esc key,
// and a sequence that stops for more than `gapWaitMs` is taken as the keys
// typed (Esc, then its characters).
class KeyParser {
 public:
  using Event = std::variant<DosKey, MouseReport>;

  struct Timing {
    int escWaitMs = 25;  // how long an Esc may be the start of a sequence
    int gapWaitMs = 10;  // the gap a slow line may put inside a sequence
  };
  KeyParser() = default;
  explicit KeyParser(Timing timing) : timing_(timing) {}

  // Bytes as they come (stdin's): UTF-8 made into characters here.
  void Feed(uint8_t byte);
  void Feed(std::string_view bytes);
  // A character that the caller has decoded already (curses' get_wch).
  void FeedChar(char32_t ch);
  // How long the caller should wait for the next byte before calling
  // TimeOut(): -1 when nothing is held, 0 or more while something is.
  int WaitMs() const;
  // The wait is over: what is held is taken as it stands.
  void TimeOut();

  bool HasEvent() const { return !events_.empty(); }
  Event TakeEvent();

 private:
  void Process(bool timedOut);
  void Emit(const std::optional<DosKey>& key);

  Timing timing_;
  std::string partial_;  // the bytes of a UTF-8 character so far
  std::u32string held_;  // characters not yet made into events
  std::deque<Event> events_;
};

// Codes waiting to be read, in order, each knowing whether a typed character
// gave it. The ordinary read passes over glyphs of control codes; a read for a
// character takes them.
// What a read of the queue takes: a key, before which the glyphs of control
// codes typed as text are passed over (they are no key), or a character, which
// such a glyph is.
enum class ReadAs { Key, Character };

class KeyQueue {
 public:
  // A queue holding `limit` codes drops keys that would overflow it (a flood
  // of pasted text); 0 means no limit.
  explicit KeyQueue(size_t limit = 0) : limit_(limit) {}

  void Push(const DosKey& key);
  // A single code as it stands (a byte read from a pipe).
  void PushCode(uint8_t code) { codes_.push_back({code, false}); }
  // True when a code is waiting; for a key, glyphs of control codes at the
  // head are dropped first.
  bool Waiting(ReadAs read = ReadAs::Key);
  // The next code (Waiting() must have said so).
  uint8_t Take(ReadAs read = ReadAs::Key);
  size_t Size() const { return codes_.size(); }

 private:
  struct Code {
    uint8_t code;
    bool glyphOfControl;
  };
  size_t limit_;
  std::deque<Code> codes_;
};

}  // namespace platform
