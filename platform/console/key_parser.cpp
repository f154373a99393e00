#include "platform/console/key_parser.h"

#include <charconv>

#include "platform/console/cp437.h"
#include "platform/console/keys.h"
#include "platform/utf8.h"

namespace platform {

namespace {

namespace k = platform::keys;

using keys::FunctionKeyScan;
using keys::kShiftTab;
constexpr uint8_t kF2 = FunctionKeyScan(2);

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
    case 7: return DosKey::Scan(k::kHome);
    case 2: return DosKey::Scan(k::kIns);
    case 3: return DosKey::Scan(k::kDel);
    case 4:
    case 8: return DosKey::Scan(k::kEnd);
    case 5: return DosKey::Scan(k::kPgUp);
    case 6: return DosKey::Scan(k::kPgDn);
    case 11:
    case 12:
    case 13:
    case 14:
    case 15: return DosKey::Scan(FunctionKeyScan(number - 10));
    case 17:
    case 18:
    case 19:
    case 20:
    case 21: return DosKey::Scan(FunctionKeyScan(number - 11));
    case 23:
    case 24: return DosKey::Scan(FunctionKeyScan(number - 12));
    default: return std::nullopt;  // bracketed paste marks, keys the PC did not have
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

std::optional<DosKey> AltKey(char ch) {
  // The PC's keys row by row, each with its scan code when Alt is held (the
  // digit row's Alt codes are 120 to 131, not its plain scan codes). A shifted
  // character is its key's: Alt+! is Alt+1.
  struct Row {
    const char* plain;
    const char* shifted;
    uint8_t firstScan;
  };
  static constexpr Row kRows[] = {
      {"1234567890-=", "!@#$%^&*()_+", 120},
      {"qwertyuiop[]", "QWERTYUIOP{}", 16},
      {"asdfghjkl;'`", "ASDFGHJKL:\"~", 30},
      {"\\zxcvbnm,./", "|ZXCVBNM<>?", 43},
  };
  switch (ch) {
    case 0x7F:
    case '\b': return DosKey::Scan(14);
    case '\t': return DosKey::Scan(165);
    case '\r':
    case '\n': return DosKey::Scan(28);
    default: break;
  }
  for (const Row& row : kRows) {
    for (size_t i = 0; row.plain[i] != '\0'; ++i) {
      if (ch == row.plain[i] || ch == row.shifted[i]) return DosKey::Scan(static_cast<uint8_t>(row.firstScan + i));
    }
  }
  return std::nullopt;
}

std::optional<DosKey> MetaKey(char32_t ch) {
  if (ch < 0x80 || ch > 0xFF) return std::nullopt;
  return AltKey(static_cast<char>(ch & 0x7F));
}

std::optional<DosKey> DecodeChar(char32_t ch) {
  switch (ch) {
    case U'\r':
    case U'\n': return DosKey::Plain(k::kEnter);
    case U'\b':
    case 0x7F: return DosKey::Plain(k::kBackspace);
    case U'\t': return DosKey::Plain(k::kTab);
    case 0x1B: return DosKey::Plain(k::kEsc);
    case 0: return DosKey::Scan(k::kCtrlAt);
    default: break;
  }
  if (ch < 0x20) return DosKey::Plain(static_cast<uint8_t>(ch));
  if (ch >= 0x80 && ch < 0xA0) return std::nullopt;  // C1 controls are no characters
  if (const std::optional<uint8_t> code = UnicodeToCp437(ch)) {
    if (*code == 0) return std::nullopt;
    return DosKey::Glyph(*code);
  }
  return std::nullopt;
}

EscapeParse ParseEscape(std::string_view after) {
  if (after.empty()) return Result(EscapeParse::Kind::Incomplete, 0);
  if (after[0] == '[') return ParseCsi(after);
  if (after[0] == 'O') return ParseSs3(after);
  // A second ESC starts afresh; a character outside ASCII is typed text.
  if (after[0] == 0x1B || static_cast<uint8_t>(after[0]) >= 0x80) return Result(EscapeParse::Kind::LoneEsc, 0);
  return KeyOrIgnored(AltKey(after[0]), 1);
}

void KeyParser::Feed(uint8_t byte) {
  if (!partial_.empty()) {
    if (IsUtf8Continuation(byte)) {
      partial_ += static_cast<char>(byte);
      if (partial_.size() < Utf8SequenceLength(static_cast<uint8_t>(partial_[0]))) return;
      const Utf8Char ch = DecodeUtf8(partial_);
      partial_.clear();
      // An overlong form or a surrogate is no character either: dropped.
      if (ch.length != 0) FeedChar(ch.code);
      return;
    }
    partial_.clear();  // no character: a broken one is dropped
  }
  if (byte < 0x80) {
    FeedChar(byte);
  } else if (Utf8SequenceLength(byte) != 0) {
    partial_ = static_cast<char>(byte);
  }  // else a stray byte, which begins no character: dropped
}

void KeyParser::Feed(std::string_view bytes) {
  for (const char c : bytes) Feed(static_cast<uint8_t>(c));
}

void KeyParser::FeedChar(char32_t ch) {
  if (ch >= 0x110000) return;  // no character
  held_ += ch;
  Process(false);
}

int KeyParser::WaitMs() const {
  if (held_.empty() && partial_.empty()) return -1;
  return held_ == U"\x1b" && partial_.empty() ? timing_.escWaitMs : timing_.gapWaitMs;
}

void KeyParser::TimeOut() {
  partial_.clear();  // the rest of the character never came
  Process(true);
}

KeyParser::Event KeyParser::TakeEvent() {
  Event e = events_.front();
  events_.pop_front();
  return e;
}

void KeyParser::Emit(const std::optional<DosKey>& key) {
  if (key) events_.emplace_back(*key);
}

namespace {

// What followed an ESC, as the sequence parser reads it: the characters of a
// sequence are ASCII, and one beyond it ends the sequence (a character up to
// FFh keeps its value, so that an X10 report's coordinates above 95 stay).
std::string EscapeTail(std::u32string_view after) {
  std::string tail;
  tail.reserve(after.size());
  for (const char32_t c : after) tail += static_cast<char>(c <= 0xFF ? c : 0xFF);
  return tail;
}

}  // namespace

void KeyParser::Process(bool timedOut) {
  while (!held_.empty()) {
    const char32_t first = held_[0];
    if (first != 0x1B) {
      Emit(DecodeChar(first));
      held_.erase(0, 1);
      continue;
    }
    const std::string after = EscapeTail(std::u32string_view(held_).substr(1));
    const EscapeParse parse = ParseEscape(after);
    switch (parse.kind) {
      case EscapeParse::Kind::Incomplete:
        if (!timedOut) return;
        // Alt+[ and Alt+O look like the start of a sequence until the wait
        // is over; anything longer that stopped half-way was typed keys.
        if (after.size() == 1) {
          Emit(AltKey(after[0]));
          held_.erase(0, 2);
        } else {
          Emit(DosKey::Plain(keys::kEsc));
          held_.erase(0, 1);
        }
        break;
      case EscapeParse::Kind::Key:
        Emit(parse.key);
        held_.erase(0, 1 + parse.length);
        break;
      case EscapeParse::Kind::Mouse:
        events_.emplace_back(parse.mouse);
        held_.erase(0, 1 + parse.length);
        break;
      case EscapeParse::Kind::Ignored: held_.erase(0, 1 + parse.length); break;
      case EscapeParse::Kind::LoneEsc:
        // The Esc key; what followed is read next, in the order typed.
        Emit(DosKey::Plain(keys::kEsc));
        held_.erase(0, 1);
        break;
    }
  }
}

void KeyQueue::Push(const DosKey& key) {
  if (limit_ != 0 && codes_.size() + 2 > limit_) return;
  if (key.twoCode) codes_.push_back({keys::kExtended, false});
  codes_.push_back({key.code, IsGlyphOfControl(key)});
}

bool KeyQueue::Waiting(ReadAs read) {
  if (read == ReadAs::Key) {
    while (!codes_.empty() && codes_.front().glyphOfControl) codes_.pop_front();
  }
  return !codes_.empty();
}

uint8_t KeyQueue::Take(ReadAs read) {
  Waiting(read);
  const uint8_t code = codes_.front().code;
  codes_.pop_front();
  return code;
}

}  // namespace platform
