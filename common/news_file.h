// The news database: a file of 1469-byte NewsItem records with no header, and
// the editor's table of 30 slots.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "common/pstring.h"
#include "platform/dos_errors.h"
#include "platform/file_probe.h"

namespace common {

struct NewsItem {
  static constexpr size_t kSize = 1469;
  static constexpr int kLineCount = 18;

  uint8_t HeaderColour = 0;  // 0-15
  uint8_t LineColour = 0;    // 0-15: separator lines, the date's slashes, the prompt's brackets
  uint8_t TextColour = 0;    // 0-15
  uint8_t BackColour = 0;    // 0-7
  PString<70> Header;
  uint16_t Day = 0, Month = 0, Year = 0;        // date of the last save
  uint16_t Spare = 0;                           // passed through untouched
  std::array<PString<76>, kLineCount> Lines{};  // Lines[0] is line 1

  using Bytes = std::array<uint8_t, kSize>;
  Bytes Encode() const;
  static NewsItem Decode(const uint8_t* bytes);  // kSize bytes
  bool operator==(const NewsItem&) const = default;
};

struct NewsTable {
  static constexpr int kSlots = 30;
  int16_t ItemCount = 0;                 // 0-30
  std::array<NewsItem, kSlots> Items{};  // slot n is Items[n - 1]

  NewsItem& Item(int n) { return Items[static_cast<size_t>(n - 1)]; }
  const NewsItem& Item(int n) const { return Items[static_cast<size_t>(n - 1)]; }
};

// The load rule: ItemCount := the number of whole records, at most 30; record k
// goes to slot k; slots after the last record keep what they held. A file that
// cannot be read loads as no records. Returns the number of whole records in
// the file (which may be more than 30).
long LoadNewsTable(std::string_view fileName, NewsTable& table);
// The same for the file a probe found and holds open (nothing is looked at again).
long LoadNewsTable(platform::FileProbe&& probe, NewsTable& table);

// The strict load, for a program that reads the table only to write it back
// (scripts): a missing file is an empty table; anything else that is not a
// regular file it can read is refused, so that a backup never "succeeds" with
// an empty table and nothing is written over a file that could not be read
// first. The table's part of the file (at most 30 records) is read whole: a
// table written back after a read that broke off would lose the items that
// were not read. A file of more than 30 whole records, or with a partial one
// at its end, is loaded (the first 30, the rest never read) but marked as one
// that must not be written back.
struct StrictLoad {
  std::string refused;    // one line, when nothing could be read
  std::string oversized;  // one line, when the table must not be written back
  bool Read() const { return refused.empty(); }
};
inline constexpr struct StrictMode {
} kStrict;
StrictLoad LoadNewsTable(std::string_view fileName, NewsTable& table, StrictMode);

// The save rule: the file is replaced (atomically) by slots 1 to ItemCount.
// On failure the file on disk stays as it was.
platform::FileResult SaveNewsTable(std::string_view fileName, const NewsTable& table);

}  // namespace common
