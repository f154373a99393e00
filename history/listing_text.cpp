#include "history/listing_text.h"

namespace history {
namespace {

void AppendRightAligned(std::string& out, unsigned value, size_t width) {
  char digits[8];
  size_t n = 0;
  do {
    digits[n++] = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value != 0);
  for (size_t i = n; i < width; ++i) out += ' ';
  while (n > 0) out += digits[--n];
}

}  // namespace

void AppendDatePart(std::string& out, uint16_t day, uint16_t month, uint16_t year) {
  AppendRightAligned(out, day, 2);
  out += '-';
  AppendRightAligned(out, month, 2);
  out += '-';
  AppendRightAligned(out, year, 4);
}

}  // namespace history
