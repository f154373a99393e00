/*
 * Builds a NewsItem from one 1230-byte record: single bytes and words are copied, while strings go
 * through CopyString because the header's capacity grows from 60 to 70 characters.
 */
#include "converter/legacy_item.h"

#include <algorithm>

#include "common/pstring.h"

namespace converter {
namespace {

template <size_t N>
void CopyString(common::PString<N>& to, const uint8_t* from, size_t capacity) {
  // The limit is the old field's capacity, not N: a header length byte of 65 gives 60, as
  // characters 61 to 65 would come from the date words.
  const size_t length = std::min<size_t>(from[0], capacity);
  to.length = static_cast<uint8_t>(length);
  to.chars.fill(0);
  std::copy_n(from + 1, length, to.chars.begin());
}

}  // namespace

common::NewsItem ConvertLegacyItem(const uint8_t* record) {
  common::NewsItem item;
  item.HeaderColour = record[0];
  item.LineColour = record[1];
  item.TextColour = record[2];
  item.BackColour = record[3];
  CopyString(item.Header, record + LegacyNewsItem::kHeaderAt, LegacyNewsItem::kHeaderCapacity);
  const uint8_t* words = record + LegacyNewsItem::kDayAt;
  item.Day = common::GetU16(words);
  item.Month = common::GetU16(words + 2);
  item.Year = common::GetU16(words + 4);
  item.Spare = common::GetU16(words + 6);
  for (int n = 0; n < LegacyNewsItem::kLineCount; ++n) {
    CopyString(item.Lines[static_cast<size_t>(n)],
               record + LegacyNewsItem::kLinesAt + static_cast<size_t>(n) * LegacyNewsItem::kLineStride, 76);
  }
  return item;
}

}  // namespace converter
