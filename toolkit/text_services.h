// Small text services of the bulletin writer and the viewer page.
#pragma once

#include <cstdint>
#include <string_view>

namespace toolkit {

int16_t CentreFill(std::string_view text);  // (76 - length) div 2

}  // namespace toolkit
