/*
 * Gives a colour number its name and its swatch, going by the low four bits alone.
 */
#include "toolkit/colour_names.h"

namespace toolkit {

std::string_view ColourName(uint8_t colour) {
  static constexpr std::string_view kNames[16] = {
      "Black",     "Blue",       "Green",       "Cyan",       "Red",       "Magenta",       "Brown",  "Light Grey",
      "Dark Grey", "Light Blue", "Light Green", "Light Cyan", "Light Red", "Light Magenta", "Yellow", "White",
  };
  // The mask keeps the index inside the table: 0x1E gives 14, "Yellow".
  return kNames[colour & 0x0F];
}

char SwatchChar(uint8_t colour) { return static_cast<char>((colour & 0x0F) == 0 ? 0xB1 : 0xDB); }
uint8_t SwatchAttr(uint8_t colour) { return (colour & 0x0F) == 0 ? 0x08 : (colour & 0x0F); }

}  // namespace toolkit
