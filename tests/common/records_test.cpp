// The three records against their byte layouts: every field at its offset,
// little-endian numbers, and unchanged records written back byte for byte.
#include <gtest/gtest.h>

#include <vector>

#include "common/config_file.h"
#include "common/history_file.h"
#include "common/news_file.h"
#include "raw_bytes.h"

namespace common {
namespace {

using common_test::PatternBytes;

// Decode gets a bare pointer and no length, so bytes must hold at least Record::kSize bytes. The
// encoded record is copied into a vector so that EXPECT_EQ can compare it with the input.
template <typename Record>
std::vector<uint8_t> RoundTrip(const std::vector<uint8_t>& bytes) {
  const auto encoded = Record::Decode(bytes.data()).Encode();
  return std::vector<uint8_t>(encoded.begin(), encoded.end());
}

// Arbitrary bytes, damaged length bytes (above capacity) and garbage behind the
// lengths included, come back unchanged.
TEST(RecordRoundTrip, ArbitraryBytesComeBackUnchanged) {
  // The header length is byte 4, which PatternBytes fills with seed * 31 + 28, cut to 8 bits.
  // Seeds 0 and 1 give 28 and 59, which fit the 70 characters; 77, 200 and 255 give 111, 84 and
  // 253, which do not. So sound and damaged lengths both make the trip.
  for (uint8_t seed : {0, 1, 77, 200, 255}) {
    const auto news = PatternBytes(NewsItem::kSize, seed);
    EXPECT_EQ(RoundTrip<NewsItem>(news), news) << "seed " << int(seed);
    const auto config = PatternBytes(ConfigRecord::kSize, seed);
    EXPECT_EQ(RoundTrip<ConfigRecord>(config), config) << "seed " << int(seed);
    const auto history = PatternBytes(HistoryEntry::kSize, seed);
    EXPECT_EQ(RoundTrip<HistoryEntry>(history), history) << "seed " << int(seed);
  }
}

TEST(RecordRoundTrip, DamagedLengthReadsAsCapacityAndIsWrittenBackAsRead) {
  std::vector<uint8_t> bytes(NewsItem::kSize, 'x');
  bytes[4] = 200;             // header length above 70
  bytes[83 + 77 * 17] = 255;  // line 18 length above 76
  bytes[83] = 3;              // line 1: a sound length
  const NewsItem item = NewsItem::Decode(bytes.data());
  EXPECT_EQ(item.Header.size(), 70u);
  EXPECT_EQ(item.Header.str(), std::string(70, 'x'));
  EXPECT_EQ(item.Lines[17].size(), 76u);
  EXPECT_EQ(item.Lines[0].str(), "xxx");
  EXPECT_EQ(RoundTrip<NewsItem>(bytes), bytes);

  std::vector<uint8_t> entry(HistoryEntry::kSize, 'e');
  // One above the capacity, the smallest damaged length: the size reads as 70, yet byte 6 must go
  // back as 71.
  entry[6] = 71;
  EXPECT_EQ(HistoryEntry::Decode(entry.data()).Event.size(), 70u);
  EXPECT_EQ(RoundTrip<HistoryEntry>(entry), entry);
}

TEST(NewsItemLayout, FieldsAtTheirOffsets) {
  NewsItem item;
  item.HeaderColour = 14;
  item.LineColour = 9;
  item.TextColour = 7;
  item.BackColour = 1;
  item.Header = "Board news";
  // The two bytes differ so that a swapped order shows: 02h belongs at offset 75, 01h at 76.
  item.Day = 0x0102;
  item.Month = 12;
  item.Year = 1995;  // 07CBh
  item.Spare = 0xBEEF;
  item.Lines[0] = "first";
  // A full last line: its length byte is at 83 + 77 * 17 = 1392 and its text runs from 1393 to
  // 1468, the end of the record.
  item.Lines[17] = std::string(76, 'z');
  const auto b = item.Encode();

  EXPECT_EQ(b[0], 14);
  EXPECT_EQ(b[1], 9);
  EXPECT_EQ(b[2], 7);
  EXPECT_EQ(b[3], 1);
  EXPECT_EQ(b[4], 10);
  EXPECT_EQ(std::string(b.begin() + 5, b.begin() + 15), "Board news");
  EXPECT_EQ(b[15], 0);  // behind the value: zero
  EXPECT_EQ(b[75], 0x02);
  EXPECT_EQ(b[76], 0x01);
  EXPECT_EQ(b[77], 12);
  EXPECT_EQ(b[78], 0);
  EXPECT_EQ(b[79], 0xCB);
  EXPECT_EQ(b[80], 0x07);
  EXPECT_EQ(b[81], 0xEF);
  EXPECT_EQ(b[82], 0xBE);
  EXPECT_EQ(b[83], 5);
  EXPECT_EQ(std::string(b.begin() + 84, b.begin() + 89), "first");
  for (int n = 2; n <= 17; ++n) EXPECT_EQ(b[83 + 77 * (n - 1)], 0) << "line " << n;
  EXPECT_EQ(b[83 + 77 * 17], 76);
  EXPECT_EQ(b[NewsItem::kSize - 1], 'z');
  EXPECT_EQ(NewsItem::Decode(b.data()), item);
}

TEST(ConfigRecordLayout, FieldsAtTheirOffsetsAndReservedKept) {
  ConfigRecord c;
  c.LineChar = 0xC4;
  c.Justification = 2;
  c.Prompt = "Press ENTER";
  for (size_t i = 0; i < c.Reserved.size(); ++i) c.Reserved[i] = static_cast<uint8_t>(0xA0 + i);
  c.EzycomMode = 1;
  c.AnsiFileName = "NEWS.ANS";
  c.AvatarFileName = "NEWS.AVT";
  c.AsciiFileName = "NEWS.ASC";
  c.PrinterOutput = 1;
  c.HistoryOn = 1;
  const auto b = c.Encode();

  EXPECT_EQ(b[0], 0xC4);
  EXPECT_EQ(b[1], 2);
  EXPECT_EQ(b[2], 11);
  EXPECT_EQ(std::string(b.begin() + 3, b.begin() + 14), "Press ENTER");
  for (size_t i = 0; i < 31; ++i) EXPECT_EQ(b[43 + i], 0xA0 + i) << "reserved " << i;
  EXPECT_EQ(b[74], 1);
  // Each file name takes 13 bytes, a length byte and room for 12 characters, which puts the length
  // bytes at 75, 88 and 101 and PrinterOutput at 114.
  EXPECT_EQ(b[75], 8);
  EXPECT_EQ(std::string(b.begin() + 76, b.begin() + 84), "NEWS.ANS");
  EXPECT_EQ(b[88], 8);
  EXPECT_EQ(std::string(b.begin() + 89, b.begin() + 97), "NEWS.AVT");
  EXPECT_EQ(b[101], 8);
  EXPECT_EQ(std::string(b.begin() + 102, b.begin() + 110), "NEWS.ASC");
  EXPECT_EQ(b[114], 1);
  EXPECT_EQ(b[115], 1);
  EXPECT_EQ(ConfigRecord::Decode(b.data()), c);
}

TEST(HistoryEntryLayout, FieldsAtTheirOffsets) {
  HistoryEntry e;
  e.Day = 31;
  e.Month = 12;
  e.Year = 2024;  // 07E8h
  e.Event = std::string(70, 'H');
  const auto b = e.Encode();
  // Three 16-bit numbers, low byte first, then the event's length; the text starts at 7, so its
  // 70th character is byte 76.
  const std::vector<uint8_t> head(b.begin(), b.begin() + 7);
  EXPECT_EQ(head, (std::vector<uint8_t>{31, 0, 12, 0, 0xE8, 0x07, 70}));
  EXPECT_EQ(b[76], 'H');
  EXPECT_EQ(HistoryEntry::Decode(b.data()), e);

  e.Event = "";
  EXPECT_EQ(e.Encode()[6], 0);
}

}  // namespace
}  // namespace common
