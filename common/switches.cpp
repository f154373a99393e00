#include "common/switches.h"

#include <cstdint>
#include <limits>

namespace common {
namespace {

// Only A-Z fold; code-page letters above 127 stay as they are.
char Fold(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; }

bool IsSeparator(char c) { return static_cast<unsigned char>(c) <= 32; }

bool IsSwitchFor(const std::string& word, char foldedLetter) {
  return word.size() >= 2 && (word[0] == '/' || word[0] == '-') && Fold(word[1]) == foldedLetter;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

}  // namespace

Switches::Switches(std::string_view commandTail) {
  size_t i = 0;
  while (i < commandTail.size()) {
    while (i < commandTail.size() && IsSeparator(commandTail[i])) ++i;
    const size_t start = i;
    while (i < commandTail.size() && !IsSeparator(commandTail[i])) ++i;
    if (i > start) words_.emplace_back(commandTail.substr(start, i - start));
  }
}

// The arguments are not cut to the 127 characters a DOS command tail could
// hold: a shell passes longer lines, and a cut would silently drop a switch or
// shorten the file name given to /L.
Switches Switches::FromArgs(int argc, char** argv) {
  std::string tail;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) tail += ' ';
    tail += argv[i];
  }
  return Switches(tail);
}

int Switches::FindSwitch(char letter) const {
  const char folded = Fold(letter);
  for (size_t i = 0; i < words_.size(); ++i) {
    if (IsSwitchFor(words_[i], folded)) return static_cast<int>(i + 1);
  }
  return 0;
}

std::string Switches::SwitchValue(char letter) const {
  const int n = FindSwitch(letter);
  if (n == 0) return {};
  return words_[static_cast<size_t>(n - 1)].substr(2);
}

bool Switches::SwitchValueFits(char letter) const { return SwitchValue(letter).size() <= kSwitchValueCapacity; }

// A value longer than a DOS string holds is no number: cut to fit, it would be
// read as another one.
int32_t Switches::SwitchNumber(char letter) const {
  return SwitchValueFits(letter) ? ParseSwitchNumber(SwitchValue(letter)) : 0;
}

int32_t ParseSwitchNumber(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }
  if (i >= text.size()) return 0;

  if (text[i] == '$') {
    ++i;
    if (i >= text.size()) return 0;
    uint32_t pattern = 0;
    for (; i < text.size(); ++i) {
      const int d = HexDigit(text[i]);
      if (d < 0) return 0;
      if (pattern > 0x0FFFFFFFu) return 0;  // a ninth significant digit
      pattern = (pattern << 4) | static_cast<uint32_t>(d);
    }
    // The pattern is the number's bits, so $FFFFFFFF is -1 and a sign negates it.
    if (negative) pattern = 0u - pattern;
    return static_cast<int32_t>(pattern);
  }

  int64_t value = 0;
  const int64_t limit =
      negative ? -static_cast<int64_t>(std::numeric_limits<int32_t>::min()) : std::numeric_limits<int32_t>::max();
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (c < '0' || c > '9') return 0;
    value = value * 10 + (c - '0');
    if (value > limit) return 0;
  }
  return static_cast<int32_t>(negative ? -value : value);
}

}  // namespace common
