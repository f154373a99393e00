// vs5.dat, the news database of the previous release: records of 1230 bytes,
// no header. Its items have a shorter header (60 characters) and 15 text lines;
// everything else carries over to a NewsItem field by field.
#pragma once

#include <cstddef>
#include <cstdint>

#include "common/news_file.h"

namespace converter {

struct LegacyNewsItem {
  static constexpr size_t kSize = 1230;
  static constexpr size_t kHeaderAt = 6;  // string of capacity 60
  static constexpr size_t kHeaderCapacity = 60;
  static constexpr size_t kDayAt = 67;    // then Month, Year, Spare: four 16-bit words
  static constexpr size_t kLinesAt = 75;  // 15 strings of capacity 76
  static constexpr int kLineCount = 15;
  static constexpr size_t kLineStride = 77;
};
static_assert(LegacyNewsItem::kLinesAt + LegacyNewsItem::kLineCount * LegacyNewsItem::kLineStride ==
              LegacyNewsItem::kSize);

// The new item made from one old record (kSize bytes). Colours, date, spare
// word, header and lines 1 to 15 pass unchanged; lines 16 to 18 are empty, and
// every byte not set from the old record is 0. A string takes its length byte
// and its characters; what lay behind the characters in the old field is not
// carried over, and a damaged length above the capacity is cut to it.
common::NewsItem ConvertLegacyItem(const uint8_t* record);

}  // namespace converter
