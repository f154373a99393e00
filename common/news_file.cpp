#include "common/news_file.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

#include "common/file_save.h"
#include "platform/byte_sink.h"
#include "platform/dos_errors.h"
#include "platform/file_probe.h"
#include "platform/files.h"
#include "platform/record_reader.h"

namespace common {
namespace {

// Field offsets of the 1469-byte record.
constexpr size_t kHeaderColourAt = 0;
constexpr size_t kLineColourAt = 1;
constexpr size_t kTextColourAt = 2;
constexpr size_t kBackColourAt = 3;
constexpr size_t kHeaderAt = 4;
constexpr size_t kDayAt = kHeaderAt + PString<70>::kStoredSize;
constexpr size_t kMonthAt = kDayAt + 2;
constexpr size_t kYearAt = kMonthAt + 2;
constexpr size_t kSpareAt = kYearAt + 2;
constexpr size_t kLinesAt = kSpareAt + 2;
constexpr size_t kLineStride = PString<76>::kStoredSize;

static_assert(kDayAt == 75 && kMonthAt == 77 && kYearAt == 79 && kSpareAt == 81);
static_assert(kLinesAt == 83 && kLineStride == 77);
static_assert(kLinesAt + NewsItem::kLineCount * kLineStride == NewsItem::kSize);
static_assert(NewsItem::kSize == 1469);

}  // namespace

NewsItem::Bytes NewsItem::Encode() const {
  Bytes b{};
  b[kHeaderColourAt] = HeaderColour;
  b[kLineColourAt] = LineColour;
  b[kTextColourAt] = TextColour;
  b[kBackColourAt] = BackColour;
  Header.Encode(b.data() + kHeaderAt);
  PutU16(b.data() + kDayAt, Day);
  PutU16(b.data() + kMonthAt, Month);
  PutU16(b.data() + kYearAt, Year);
  PutU16(b.data() + kSpareAt, Spare);
  for (size_t i = 0; i < Lines.size(); ++i) Lines[i].Encode(b.data() + kLinesAt + i * kLineStride);
  return b;
}

NewsItem NewsItem::Decode(const uint8_t* bytes) {
  NewsItem item;
  item.HeaderColour = bytes[kHeaderColourAt];
  item.LineColour = bytes[kLineColourAt];
  item.TextColour = bytes[kTextColourAt];
  item.BackColour = bytes[kBackColourAt];
  item.Header.Decode(bytes + kHeaderAt);
  item.Day = GetU16(bytes + kDayAt);
  item.Month = GetU16(bytes + kMonthAt);
  item.Year = GetU16(bytes + kYearAt);
  item.Spare = GetU16(bytes + kSpareAt);
  for (size_t i = 0; i < item.Lines.size(); ++i) item.Lines[i].Decode(bytes + kLinesAt + i * kLineStride);
  return item;
}

long LoadNewsTable(std::string_view fileName, NewsTable& table) {
  return LoadNewsTable(platform::ProbeFile(fileName), table);
}

long LoadNewsTable(platform::FileProbe&& probe, NewsTable& table) {
  if (!probe.Usable()) {
    table.ItemCount = 0;
    return 0;
  }
  long records = 0;
  int loaded = 0;
  try {
    // Copied before the probe is moved: both are arguments of one call, whose evaluation order is
    // not fixed, so probe.path could already be emptied there.
    const std::string path = probe.path;
    platform::RecordReader reader(std::move(probe), path, NewsItem::kSize);
    // Taken before the loop, so a read that breaks off still returns the file's full record count
    // while ItemCount holds the smaller number loaded.
    records = static_cast<long>(reader.RecordCount());
    // Only the first 30 records are read; the rest of the file is never touched.
    while (loaded < NewsTable::kSlots) {
      const uint8_t* record = reader.Next();
      if (record == nullptr) break;
      table.Items[static_cast<size_t>(loaded)] = NewsItem::Decode(record);
      ++loaded;
    }
  } catch (const platform::IoError&) {
    // A file that breaks off while being read counts only what arrived whole,
    // so no slot that was not read is ever taken for an item.
  }
  table.ItemCount = static_cast<int16_t>(loaded);
  return records;
}

StrictLoad LoadNewsTable(std::string_view fileName, NewsTable& table, StrictMode) {
  StrictLoad load;
  table = NewsTable{};
  platform::FileProbe probe =
      fileName.size() > platform::kLongestFileName ? platform::NameTooLong(fileName) : platform::ProbeFile(fileName);
  const std::string path = probe.path;
  if (probe.Missing()) return load;
  if (!probe.Usable()) {
    load.refused = probe.Problem(path);
    return load;
  }
  // The table keeps 30 records: no more of the file is read, however large it
  // is (a sparse file of gigabytes costs no memory). What the file holds
  // beyond them is known from its size.
  const uint64_t size = probe.size;
  constexpr size_t kTableBytes = NewsItem::kSize * NewsTable::kSlots;
  const size_t wanted = static_cast<size_t>(std::min<uint64_t>(size, kTableBytes));
  const auto bytes = platform::ReadFileStart(std::move(probe), wanted);
  if (!bytes) {
    load.refused = "cannot read " + path + ": " + std::strerror(errno ? errno : EIO);
    return load;
  }
  // A file that shrank while it was read gives no table to write back.
  if (bytes->size() < wanted) {
    load.refused = "cannot read " + path + ": it became shorter while it was read";
    return load;
  }
  const uint64_t whole = size / NewsItem::kSize;
  const uint64_t rest = size % NewsItem::kSize;
  if (whole > NewsTable::kSlots || rest > 0) {
    // vs6 keeps such a file whole beside itself before it first rewrites it.
    load.oversized = path + " holds " + std::to_string(whole) + " records" +
                     (rest > 0 ? " and " + std::to_string(rest) + " bytes more" : std::string()) +
                     ", more than the table's 30 whole items; nothing was written (start vs6 there once: it "
                     "keeps the whole file as a .bak copy)";
  }
  const size_t records = static_cast<size_t>(std::min<uint64_t>(whole, NewsTable::kSlots));
  for (size_t k = 0; k < records; ++k) table.Items[k] = NewsItem::Decode(bytes->data() + k * NewsItem::kSize);
  table.ItemCount = static_cast<int16_t>(records);
  return load;
}

platform::FileResult SaveNewsTable(std::string_view fileName, const NewsTable& table) {
  // A negative ItemCount writes no records, and one above 30 cannot index past Items.
  const int count = std::clamp<int>(table.ItemCount, 0, NewsTable::kSlots);
  return SaveWholeFile(fileName, [&](platform::ByteSink& file) {
    for (int n = 1; n <= count; ++n) PutRecord(file, table.Item(n).Encode());
  });
}

}  // namespace common
