// A look at a JSON document from outside before the JSON library builds it:
// the faults the library would let through or report badly are found here,
// each with its line and column. A document nested deeper than any export
// needs is refused before anything recursive meets it; a number that no field
// can hold is refused rather than read as another one (a huge whole number
// wrapped round, 1e400 as infinity); a key given twice in one object is
// refused rather than letting the last one win unseen.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace scripting {

// An export document nests four deep (document, items, item, colours); the
// rest is room for what a later version may add.
constexpr int kMaxJsonDepth = 16;
// Above every field's range, below the whole numbers a double holds exactly.
constexpr double kLargestJsonNumber = 4294967295.0;

// The faults found, in order; empty when the document may be parsed. Syntax is
// left to the parser: a broken document may pass here.
std::vector<std::string> CheckJsonShape(std::string_view text);

}  // namespace scripting
