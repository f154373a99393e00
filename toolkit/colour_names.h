// The names of the 16 PC text colours.
#pragma once

#include <cstdint>
#include <string_view>

namespace toolkit {

std::string_view ColourName(uint8_t colour);  // 0-15; other values by their low four bits
// A swatch of a colour on black: full blocks in the colour, and for black itself
// a dark grey shade, so that it shows at all.
char SwatchChar(uint8_t colour);
uint8_t SwatchAttr(uint8_t colour);

}  // namespace toolkit
