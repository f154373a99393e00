// Small text services of the bulletin writer and the viewer page.
#include "toolkit/text_services.h"

namespace toolkit {
namespace {
constexpr int kLineWidth = 76;
}

int16_t CentreFill(std::string_view text) {
  return static_cast<int16_t>((kLineWidth - static_cast<int>(text.size())) / 2);
}

}  // namespace toolkit
