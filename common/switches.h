// Command-line switches: one-letter switches such as /W, -w or /D30. The command
// line is cut into words at every character of code 32 or below; a word is a
// switch for a letter when it is at least 2 characters long, begins with "/" or
// "-", and its second character equals the letter after case folding (A-Z only).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace common {

constexpr size_t kSwitchValueCapacity = 255;

class Switches {
 public:
  explicit Switches(std::string_view commandTail);
  static Switches FromArgs(int argc, char** argv);  // argv[1..] joined by blanks

  const std::vector<std::string>& words() const { return words_; }
  int FindSwitch(char letter) const;  // number of the first switch word (from 1), or 0
  bool SwitchPresent(char letter) const { return FindSwitch(letter) != 0; }
  // The text from the third character on, whole: never cut to what fits.
  std::string SwitchValue(char letter) const;
  // Whether the value fits the 255 characters that a DOS string holds; one
  // that does not is refused by its user, never read cut short.
  bool SwitchValueFits(char letter) const;
  // The value as a number; 0 when it is none, or does not fit.
  int32_t SwitchNumber(char letter) const;

 private:
  std::vector<std::string> words_;
};

// The number rule of SwitchNumber: optional sign, then decimal digits or "$" and
// up to 8 hexadecimal digits; anything else, or an overflow, gives 0.
int32_t ParseSwitchNumber(std::string_view text);

}  // namespace common
