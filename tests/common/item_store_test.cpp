// The save rule of an item, on its own: blank lines, the date, the history
// record, the justification, and the bytes an unchanged header keeps.
#include "common/item_store.h"

#include <gtest/gtest.h>

#include <string>

namespace {

common::ItemLines Lines(std::initializer_list<std::string> lines) {
  common::ItemLines out;
  size_t i = 0;
  for (const auto& l : lines) out[i++] = l;
  return out;
}

TEST(StoreItemText, BlankLinesEmptyOthersTakenAs76ColumnsAndTheItemDated) {
  common::NewsItem item;
  common::ConfigRecord config;
  config.Justification = 1;
  config.HistoryOn = 0;
  const auto record = common::StoreItemText(item, "Header", Lines({"text", "   ", "", std::string(80, 'x')}), config,
                                            platform::Date{5, 3, 1995});
  EXPECT_FALSE(record);
  EXPECT_EQ(item.Header.str(), "Header");
  EXPECT_EQ(item.Lines[0].str(), "text" + std::string(72, ' '));
  EXPECT_EQ(item.Lines[1].length, 0);
  EXPECT_EQ(item.Lines[2].length, 0);
  EXPECT_EQ(item.Lines[3].str(), std::string(76, 'x'));  // the text area holds 76 columns
  EXPECT_EQ(item.Lines[17].length, 0);
  EXPECT_EQ(item.Day, 5);
  EXPECT_EQ(item.Month, 3);
  EXPECT_EQ(item.Year, 1995);
}

TEST(StoreItemText, TheHistoryRecordCarriesTheDateAndTheHeaderOnly) {
  common::NewsItem item;
  common::ConfigRecord config;
  config.Justification = 3;
  config.HistoryOn = 1;
  const auto record =
      common::StoreItemText(item, std::string(70, 'H'), Lines({" right "}), config, platform::Date{31, 12, 2024});
  ASSERT_TRUE(record);
  EXPECT_EQ(record->Event.str(), std::string(70, 'H'));
  EXPECT_EQ(record->Day, 31);
  EXPECT_EQ(record->Month, 12);
  EXPECT_EQ(record->Year, 2024);
  EXPECT_EQ(item.Lines[0].str(), std::string(71, ' ') + "right");
}

TEST(StoreItemText, AnUnchangedHeaderKeepsTheBytesBehindItsValue) {
  common::NewsItem item;
  item.Header.Set("Kept");
  item.Header.chars[50] = 0x7F;  // as a record from a DOS disk may have it
  const auto stored = item.Header;
  common::ConfigRecord config;
  common::StoreItemText(item, "Kept", Lines({}), config, platform::Date{});
  EXPECT_EQ(item.Header, stored);
  common::StoreItemText(item, "Changed", Lines({}), config, platform::Date{});
  EXPECT_EQ(item.Header.chars[50], 0);
}

TEST(GiveNewItemColours, FreshSlotsFollowTheItemBeforeOthersKeepTheirBytes) {
  common::NewsTable table;
  common::GiveNewItemColours(table, 1);
  EXPECT_EQ(table.Item(1).HeaderColour, 14);
  EXPECT_EQ(table.Item(1).LineColour, 7);
  EXPECT_EQ(table.Item(1).TextColour, 7);
  EXPECT_EQ(table.Item(1).BackColour, 0);

  table.ItemCount = 1;
  table.SlotsHeld = 1;
  table.Item(1).HeaderColour = 12;
  table.Item(1).BackColour = 4;
  common::GiveNewItemColours(table, 2);
  EXPECT_EQ(table.Item(2).HeaderColour, 12);
  EXPECT_EQ(table.Item(2).BackColour, 4);

  // Slot 3 held an item once (SlotsHeld 3): what a removal left there stays.
  table.SlotsHeld = 3;
  table.Item(3).HeaderColour = 5;
  common::GiveNewItemColours(table, 3);
  EXPECT_EQ(table.Item(3).HeaderColour, 5);
}

TEST(TextRules, JustifyLine) {
  struct Case {
    uint8_t mode;
    std::string text;
    std::string expected;
  };
  const std::string word = "News";
  const std::string full(76, 'x');
  const Case cases[] = {
      {2, "News", std::string(36, ' ') + "News"},
      {2, "   News   ", std::string(36, ' ') + "News"},
      {2, "odd", std::string(36, ' ') + "odd"},  // (76 - 3) div 2 = 36
      {3, "News", std::string(72, ' ') + "News"},
      {3, "  two words  ", std::string(67, ' ') + "two words"},
      {1, "  left as is  ", "  left as is  "},
      {0, "  other mode  ", "  other mode  "},
      {7, " x", " x"},
      {2, full, full},
      {3, full, full},
      {2, "    ", ""},
      {3, "", ""},
      {2, " inner  spaces stay ", std::string(29, ' ') + "inner  spaces stay"},
  };
  for (const Case& c : cases) EXPECT_EQ(common::JustifyLine(static_cast<common::Justification>(c.mode), c.text), c.expected) << int(c.mode) << " '" << c.text << "'";
}

TEST(TextRules, IsBlankLine) {
  struct Case {
    std::string text;
    bool blank;
  };
  const Case cases[] = {{"", true},          {" ", true},  {std::string(76, ' '), true}, {"a", false},
                        {"   x   ", false},  {"\t", false}, {std::string(1, '\0'), false}, {"  .", false}};
  for (const Case& c : cases) EXPECT_EQ(common::IsBlankLine(c.text), c.blank) << "'" << c.text << "'";
}

}  // namespace
