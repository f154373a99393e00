// Small text services shared by the editor's flows and the bulletin writer.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace toolkit {

bool IsBlankLine(std::string_view text);  // empty or only spaces
// The text without its outer spaces, centred (mode 2) or right-aligned (mode 3)
// on a 76-column line; any other mode gives the text unchanged.
std::string JustifyText(uint8_t mode, std::string_view text);
int16_t CentreFill(std::string_view text);  // (76 - length) div 2

}  // namespace toolkit
