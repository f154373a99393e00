/*
 * Checks how one old 1230-byte record becomes a 1469-byte news record. ConvertLegacyItem gets a
 * bare pointer without a length, so each test hands it a string of the full old size. The first
 * test compares the encoded bytes with a record built independently from the layout, and the
 * others look at the fields of the converted item before encoding. The last two feed it odd values
 * and damaged lengths.
 */
#include "converter/legacy_item.h"

#include <gtest/gtest.h>

#include "legacy_records.h"

namespace converter {
namespace {

std::string Converted(const std::string& old) {
  const auto bytes = ConvertLegacyItem(reinterpret_cast<const uint8_t*>(old.data())).Encode();
  return std::string(bytes.begin(), bytes.end());
}

TEST(ConvertLegacyItem, FieldsMoveToTheirNewPlacesAndNothingElseComes) {
  // An ordinary header, an empty one, and one that fills the old field of 60 characters.
  for (const std::string& header : {std::string("News"), std::string(), std::string(60, 'H')}) {
    const std::string old = vstest::LegacyRecord(7, header);
    const std::string now = Converted(old);
    // 83 bytes stand before the lines, then 18 lines of 77 bytes each: 83 + 1386 = 1469.
    ASSERT_EQ(now.size(), 1469u);
    EXPECT_EQ(now, vstest::ExpectedNewsRecord(old)) << "header of " << header.size();
  }
}

TEST(ConvertLegacyItem, FieldByField) {
  const std::string old = vstest::LegacyRecord(3, std::string(60, 'H'));
  const common::NewsItem item = ConvertLegacyItem(reinterpret_cast<const uint8_t*>(old.data()));
  EXPECT_EQ(item.HeaderColour, 3);
  EXPECT_EQ(item.LineColour, 4);
  EXPECT_EQ(item.TextColour, 5);
  EXPECT_EQ(item.BackColour, 6);
  EXPECT_EQ(item.Header.str(), std::string(60, 'H'));  // a 60-character header arrives whole
  // The new field has ten characters more than the old one. In the old record the Day word follows
  // at once, so copying 70 bytes would bring it in here.
  for (size_t i = 60; i < 70; ++i) EXPECT_EQ(item.Header.chars[i], 0) << "header byte " << i + 1;
  EXPECT_EQ(item.Day, 4);
  EXPECT_EQ(item.Month, 12);
  EXPECT_EQ(item.Year, 1995);
  EXPECT_EQ(item.Spare, 0xBEEF + 3);
  EXPECT_EQ(item.Lines[0].str(), "Item 3 line 1");
  // LegacyRecord leaves each fourth line empty but keeps junk behind its zero length.
  EXPECT_EQ(item.Lines[3].length, 0);
  EXPECT_EQ(item.Lines[14].str(), "Item 3 line 15");
  for (int n = 15; n < 18; ++n) {
    EXPECT_EQ(item.Lines[static_cast<size_t>(n)].length, 0) << "line " << n + 1;
    for (const uint8_t c : item.Lines[static_cast<size_t>(n)].chars) EXPECT_EQ(c, 0);
  }
}

TEST(ConvertLegacyItem, ValuesPassUnchecked) {
  std::string old(1230, '\0');
  old[0] = '\xFF';  // no colour check
  old[3] = '\x7F';
  old[67] = '\x63';  // day 99
  old[71] = '\x01';  // year 1
  old[75] = 76;      // a full line
  // Line n, counted from 0, has its length at 75 + 77 * n and its text one byte later.
  old.replace(76, 76, std::string(76, '\xDB'));
  const common::NewsItem item = ConvertLegacyItem(reinterpret_cast<const uint8_t*>(old.data()));
  EXPECT_EQ(item.HeaderColour, 0xFF);
  EXPECT_EQ(item.BackColour, 0x7F);
  EXPECT_EQ(item.Day, 99);
  EXPECT_EQ(item.Year, 1);
  EXPECT_EQ(item.Lines[0].str(), std::string(76, '\xDB'));
}

TEST(ConvertLegacyItem, DamagedLengthsAreCutToTheOldCapacity) {
  // With 'j' in all the other bytes, text taken from beyond a field would show.
  std::string old(1230, 'j');
  old[6] = static_cast<char>(200);  // header capacity is 60
  // The lengths run from 77 to 91, starting just one above the 76 characters a line holds.
  for (int n = 0; n < 15; ++n) old[75 + 77 * n] = static_cast<char>(77 + n);
  const common::NewsItem item = ConvertLegacyItem(reinterpret_cast<const uint8_t*>(old.data()));
  EXPECT_EQ(item.Header.length, 60);
  EXPECT_EQ(item.Header.str(), std::string(60, 'j'));
  EXPECT_EQ(item.Header.chars[60], 0) << "nothing from beyond the old field";
  for (int n = 0; n < 15; ++n) EXPECT_EQ(item.Lines[static_cast<size_t>(n)].length, 76);
}

}  // namespace
}  // namespace converter
