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

class Switches {
 public:
  explicit Switches(std::string_view commandTail);
  static Switches FromArgs(int argc, char** argv);  // argv[1..] joined by blanks

  const std::vector<std::string>& words() const { return words_; }
  int FindSwitch(char letter) const;  // number of the first switch word (from 1), or 0
  bool SwitchPresent(char letter) const { return FindSwitch(letter) != 0; }
  std::string SwitchValue(char letter) const;  // text from the third character on
  int32_t SwitchNumber(char letter) const;     // the value as a number, 0 when it is none

 private:
  std::vector<std::string> words_;
};

// The number rule of SwitchNumber: optional sign, then decimal digits or "$" and
// up to 8 hexadecimal digits; anything else, or an overflow, gives 0.
int32_t ParseSwitchNumber(std::string_view text);

}  // namespace common
