// The switch parser on any command line: words never hold a blank or control
// character, a letter's switch is a word that starts with / or - and has that
// letter second, and its value is the rest of that word.
#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "common/switches.h"
#include "fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view tail(reinterpret_cast<const char*>(data), size);
  const common::Switches switches(tail);
  size_t letters = 0;
  for (const std::string& word : switches.words()) {
    FUZZ_CHECK(!word.empty());
    for (unsigned char c : word) FUZZ_CHECK(c > 32);
    letters += word.size();
  }
  FUZZ_CHECK(letters <= size);
  for (char letter = 'A'; letter <= 'Z'; ++letter) {
    const int n = switches.FindSwitch(letter);
    if (n == 0) {
      FUZZ_CHECK(switches.SwitchValue(letter).empty());
      FUZZ_CHECK(switches.SwitchNumber(letter) == 0);
      continue;
    }
    const std::string& word = switches.words()[static_cast<size_t>(n - 1)];
    FUZZ_CHECK(word.size() >= 2 && (word[0] == '/' || word[0] == '-'));
    FUZZ_CHECK(std::toupper(static_cast<unsigned char>(word[1])) == letter);
    // A value is the whole rest of the word; one longer than a DOS string of
    // 255 holds is no number.
    const std::string value = switches.SwitchValue(letter);
    FUZZ_CHECK(value == word.substr(2));
    FUZZ_CHECK(switches.SwitchValueFits(letter) == (value.size() <= 255));
    FUZZ_CHECK(switches.SwitchNumber(letter) == (value.size() <= 255 ? common::ParseSwitchNumber(value) : 0));
  }
  return 0;
}
