// Small text helpers shared by the item store and the bulletin writer.
#include "toolkit/text_services.h"

namespace toolkit {
namespace {
constexpr int kLineWidth = 76;
}

bool IsBlankLine(std::string_view text) { return text.find_first_not_of(' ') == std::string_view::npos; }

std::string JustifyText(Justification mode, std::string_view text) {
  // Any other mode, even a number outside the enum, returns the text with its outer spaces kept.
  if (mode != Justification::Centre && mode != Justification::Right) return std::string(text);
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return std::string();
  const size_t last = text.find_last_not_of(' ');
  const std::string_view core = text.substr(first, last - first + 1);
  const int len = static_cast<int>(core.size());
  // Ten characters get 33 spaces when centred, 66 when right-aligned. Text over 76 characters gets
  // none and is not cut.
  int fill = mode == Justification::Centre ? (kLineWidth - len) / 2 : kLineWidth - len;
  if (fill < 0) fill = 0;
  return std::string(static_cast<size_t>(fill), ' ') + std::string(core);
}

int16_t CentreFill(std::string_view text) {
  // Counts outer spaces too, and goes negative for long text: 80 characters give -2.
  return static_cast<int16_t>((kLineWidth - static_cast<int>(text.size())) / 2);
}

}  // namespace toolkit
