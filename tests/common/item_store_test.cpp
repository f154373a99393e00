// The save rule of an item, on its own: blank lines, the date, the history
// record, the justification, and the bytes an unchanged header keeps.
#include "common/item_store.h"

#include <gtest/gtest.h>

#include <array>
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

// Black on black (all four colours 0) is what a never-used slot holds and what
// a removal copies down from one: it gives way to the item before, or to the
// first item's colours. Any other leftover is kept as it is.
TEST(GiveNewItemColours, ABlackOnBlackSlotFollowsTheItemBeforeOthersKeepTheirBytes) {
  struct Colours {
    uint8_t header, line, text, back;
    bool operator==(const Colours&) const = default;
  };
  struct Case {
    const char* name;
    int slot;        // the new item's slot; the items before it are in use
    Colours before;  // the item before it (when there is one)
    Colours left;    // what the slot held
    Colours expected;
  };
  const Case cases[] = {
      {"a first item", 1, {}, {0, 0, 0, 0}, {14, 7, 7, 0}},
      {"after an item", 2, {12, 3, 11, 4}, {0, 0, 0, 0}, {12, 3, 11, 4}},
      {"in slot 30", 30, {9, 9, 15, 1}, {0, 0, 0, 0}, {9, 9, 15, 1}},
      {"an old item left by a removal", 3, {12, 3, 11, 4}, {5, 6, 7, 2}, {5, 6, 7, 2}},
      {"one colour left, the rest 0", 3, {12, 3, 11, 4}, {0, 0, 0, 1}, {0, 0, 0, 1}},
      {"a first item in a slot with colours", 1, {}, {2, 2, 2, 0}, {2, 2, 2, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    common::NewsTable table;
    table.ItemCount = static_cast<int16_t>(c.slot - 1);
    auto set = [](common::NewsItem& item, const Colours& k) {
      item.HeaderColour = k.header;
      item.LineColour = k.line;
      item.TextColour = k.text;
      item.BackColour = k.back;
    };
    if (c.slot > 1) set(table.Item(c.slot - 1), c.before);
    set(table.Item(c.slot), c.left);
    common::GiveNewItemColours(table, c.slot);
    const common::NewsItem& item = table.Item(c.slot);
    EXPECT_TRUE((Colours{item.HeaderColour, item.LineColour, item.TextColour, item.BackColour} == c.expected));
  }
  // An item in use is never recoloured, black on black or not.
  common::NewsTable table;
  table.ItemCount = 2;
  common::GiveNewItemColours(table, 2);
  EXPECT_EQ(table.Item(2).HeaderColour, 0);
}

// An item inserted before others (vsnews add --at) goes by the same rule, with
// the item that will stand before it once it is in its place.
TEST(GiveNewItemColours, AnInsertedItemFollowsTheItemThatWillStandBeforeIt) {
  struct Case {
    const char* name;
    int at;                       // where the new item of slot 4 will stand; items 1 to 3 are in use
    std::array<uint8_t, 4> left;  // what slot 4 held: header, line, text, back
    std::array<uint8_t, 4> expected;
  };
  const Case cases[] = {
      {"before the first item", 1, {0, 0, 0, 0}, {14, 7, 7, 0}},
      {"after the first item", 2, {0, 0, 0, 0}, {11, 1, 1, 1}},
      {"after the second item", 3, {0, 0, 0, 0}, {12, 2, 2, 2}},
      {"at the end, as the editor places it", 4, {0, 0, 0, 0}, {13, 3, 3, 3}},
      {"a place past the end counts as the end", 9, {0, 0, 0, 0}, {13, 3, 3, 3}},
      {"a slot with colours keeps them wherever it goes", 1, {5, 6, 7, 2}, {5, 6, 7, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    common::NewsTable table;
    table.ItemCount = 3;
    for (int n = 1; n <= 3; ++n) {
      common::NewsItem& item = table.Item(n);
      item.HeaderColour = static_cast<uint8_t>(10 + n);
      item.LineColour = item.TextColour = item.BackColour = static_cast<uint8_t>(n);
    }
    common::NewsItem& item = table.Item(4);
    item.HeaderColour = c.left[0];
    item.LineColour = c.left[1];
    item.TextColour = c.left[2];
    item.BackColour = c.left[3];
    common::GiveNewItemColours(table, 4, c.at);
    EXPECT_EQ((std::array<uint8_t, 4>{item.HeaderColour, item.LineColour, item.TextColour, item.BackColour}),
              c.expected);
  }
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
  for (const Case& c : cases)
    EXPECT_EQ(common::JustifyLine(static_cast<common::Justification>(c.mode), c.text), c.expected)
        << int(c.mode) << " '" << c.text << "'";
}

TEST(TextRules, IsBlankLine) {
  struct Case {
    std::string text;
    bool blank;
  };
  const Case cases[] = {{"", true},         {" ", true},   {std::string(76, ' '), true},  {"a", false},
                        {"   x   ", false}, {"\t", false}, {std::string(1, '\0'), false}, {"  .", false}};
  for (const Case& c : cases) EXPECT_EQ(common::IsBlankLine(c.text), c.blank) << "'" << c.text << "'";
}

}  // namespace
