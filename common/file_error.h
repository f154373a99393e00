// The one-line report of a failed save or append that the common file rules
// return: what was being done, the file as the program named it, and why.
#pragma once

#include <string>
#include <string_view>

namespace common {

// "<action> <file>: <reason> (DOS error <code>)", e.g.
// "Could not save vs6.dat: access denied (DOS error 5)".
std::string FileErrorLine(std::string_view action, std::string_view fileName, int dosError);

}  // namespace common
