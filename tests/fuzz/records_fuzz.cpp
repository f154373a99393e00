// The record decoders of the four data files on any bytes: a record decodes,
// encodes back to the bytes it came from (nothing is lost or invented), and its
// strings never read as longer than their capacity.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "common/config_file.h"
#include "common/history_file.h"
#include "common/news_file.h"
#include "converter/legacy_item.h"
#include "fuzz_check.h"

namespace {

template <typename Record>
void RoundTrip(const uint8_t* data, size_t size) {
  if (size < Record::kSize) return;
  const Record record = Record::Decode(data);
  const auto bytes = record.Encode();
  FUZZ_CHECK(std::memcmp(bytes.data(), data, Record::kSize) == 0);
  FUZZ_CHECK(Record::Decode(bytes.data()) == record);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  RoundTrip<common::NewsItem>(data, size);
  RoundTrip<common::ConfigRecord>(data, size);
  RoundTrip<common::HistoryEntry>(data, size);

  if (size >= common::NewsItem::kSize) {
    const common::NewsItem item = common::NewsItem::Decode(data);
    FUZZ_CHECK(item.Header.size() <= 70);
    for (const auto& line : item.Lines) FUZZ_CHECK(line.size() <= 76);
  }

  // The old release's record becomes a new one that saves within its
  // capacities and keeps the old header and lines as far as they fit.
  if (size >= converter::LegacyNewsItem::kSize) {
    const common::NewsItem item = converter::ConvertLegacyItem(data);
    const auto bytes = item.Encode();
    const common::NewsItem again = common::NewsItem::Decode(bytes.data());
    FUZZ_CHECK(again == item);
    FUZZ_CHECK(item.Header.length <= 60);
    for (int i = 0; i < 18; ++i) FUZZ_CHECK(item.Lines[static_cast<size_t>(i)].length <= 76);
    for (int i = 15; i < 18; ++i) FUZZ_CHECK(item.Lines[static_cast<size_t>(i)].length == 0);
    const size_t headerLength = std::min<size_t>(data[converter::LegacyNewsItem::kHeaderAt], 60);
    FUZZ_CHECK(std::memcmp(item.Header.chars.data(), data + converter::LegacyNewsItem::kHeaderAt + 1, headerLength) ==
               0);
  }
  return 0;
}
