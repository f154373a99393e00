/*
 * Formats a date as day, month and year, padded with blanks and joined by hyphens. The Put
 * functions add no terminating null and return the end of what they wrote, so calls chain and a
 * subtraction gives the length.
 */
#include "history/listing_text.h"

namespace history {
namespace {

// "00" to "99", for the usual two-digit fields.
constexpr char kPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

char* PutRightAligned(char* out, unsigned value, int width) {
  if (width == 2 && value < 100) {
    // 7 becomes a blank and kPairs[15], which is '7'.
    out[0] = value < 10 ? ' ' : kPairs[2 * value];
    out[1] = kPairs[2 * value + 1];
    return out + 2;
  }
  if (width == 4 && value >= 1000 && value < 10000) {
    const unsigned high = value / 100, low = value % 100;
    out[0] = kPairs[2 * high];
    out[1] = kPairs[2 * high + 1];
    out[2] = kPairs[2 * low];
    out[3] = kPairs[2 * low + 1];
    return out + 4;
  }
  // Digits are collected last first and copied out backwards: 305 at width 4 becomes " 305". A
  // longer value is not cut, so 65535 takes five characters.
  char digits[8];
  int n = 0;
  do {
    digits[n++] = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value != 0);
  for (int i = n; i < width; ++i) *out++ = ' ';
  while (n > 0) *out++ = digits[--n];
  return out;
}

}  // namespace

char* PutDatePart(char* out, uint16_t day, uint16_t month, uint16_t year) {
  out = PutRightAligned(out, day, 2);
  *out++ = '-';
  out = PutRightAligned(out, month, 2);
  *out++ = '-';
  return PutRightAligned(out, year, 4);
}

void AppendDatePart(std::string& out, uint16_t day, uint16_t month, uint16_t year) {
  // Must hold three five-digit fields and two hyphens, 17 characters.
  char text[kLongestDatePart];
  out.append(text, static_cast<size_t>(PutDatePart(text, day, month, year) - text));
}

}  // namespace history
