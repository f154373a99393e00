// Input from outside (a file a script names, standard input) read with a
// bound: at most the limit and one byte more are ever read, so a wrong file or
// an endless pipe (`yes |`) is refused at once instead of filling the memory.
#pragma once

#include <iosfwd>
#include <string>

namespace scripting {

struct BoundedInput {
  std::string text;
  bool tooLarge = false;  // more than the limit was there; text holds limit + 1 bytes
  bool failed = false;    // the stream broke off
};
BoundedInput ReadBounded(std::istream& in, size_t limit);

}  // namespace scripting
