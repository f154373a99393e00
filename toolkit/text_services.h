// Small text services shared by the editor's flows and the bulletin writer.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace toolkit {

bool IsBlankLine(std::string_view text);  // empty or only spaces
// How an item's lines are placed, by the numbers config.dat stores for them.
enum class Justification : uint8_t { Left = 1, Centre = 2, Right = 3 };
// The text without its outer spaces, centred or right-aligned on a 76-column
// line; left (or a number config.dat should not hold) gives the text unchanged.
std::string JustifyText(Justification mode, std::string_view text);
int16_t CentreFill(std::string_view text);  // (76 - length) div 2

}  // namespace toolkit
