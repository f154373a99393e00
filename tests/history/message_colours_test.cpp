// The history processor's messages as they stand on the screen: every line in
// its colour, from the top of a cleared screen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "history/history_messages.h"
#include "platform/console/cells.h"
#include "platform/console/console.h"
#include "platform/console/line_backend.h"
#include "support/scripted_backend.h"

namespace history {
namespace {

// One expected screen row. ExpectScreen compares the text with trailing blanks removed, so an
// empty text demands a wholly blank row.
struct Line {
  std::string text;
  uint8_t colour;  // of the text; an empty line is not looked at
};

class MessageColours : public ::testing::Test {
 protected:
  // The cells are replaced and the console reset before ClrScr, so output starts at row 1 with
  // nothing left from an earlier case. ErrorBoxes also calls this between its cases.
  void SetUp() override {
    platform::Con().SetBackend(std::make_unique<platform::ScriptedBackend>());
    platform::VideoMemory() = platform::CellBuffer{};
    platform::Con().Reset();
    platform::Con().ClrScr();
  }
  // The console is reached through the global Con(), so the scripted backend has to be swapped out
  // again here or it would stay in place after the test.
  void TearDown() override {
    platform::Con().SetBackend(platform::MakeLineBackend());
    platform::Con().Reset();
  }
  // Row by row from the top: the text, its cells' colour, and blanks behind it.
  static void ExpectScreen(const std::vector<Line>& lines, const std::string& what) {
    const platform::CellBuffer& screen = platform::VideoMemory();
    // Screen rows and columns count from 1, the list from 0: lines[0] is row 1. Rows below the
    // last entry are not checked.
    for (size_t i = 0; i < lines.size(); ++i) {
      const int row = static_cast<int>(i) + 1;
      std::string shown;
      for (int x = 1; x <= platform::kScreenColumns; ++x) shown += static_cast<char>(screen.Char(x, row));
      // On a blank row find_last_not_of gives npos, and npos + 1 wraps to 0, so the whole string
      // is erased.
      shown.erase(shown.find_last_not_of(' ') + 1);
      EXPECT_EQ(shown, lines[i].text) << what << ", row " << row;
      std::vector<int> colours;
      // Blanks inside the expected text count too: the three leading spaces of a usage row must
      // have its colour.
      for (int x = 1; x <= static_cast<int>(lines[i].text.size()); ++x) colours.push_back(screen.Attr(x, row));
      EXPECT_EQ(colours, std::vector<int>(lines[i].text.size(), lines[i].colour)) << what << ", row " << row;
    }
  }
};

const std::vector<Line> kErrorHead = {{"", 7}, {"ERROR!", 12}, {"", 7}};

// The head takes rows 1 to 3, so the body starts on row 4; a body of five lines is checked down to
// row 8.
std::vector<Line> ErrorLines(std::vector<Line> body) {
  std::vector<Line> all = kErrorHead;
  all.insert(all.end(), body.begin(), body.end());
  return all;
}

TEST_F(MessageColours, UsageText) {
  ShowHistoryUsage();
  // The second line's wording is ours; only its colour is fixed.
  std::string second;
  for (int x = 1; x <= platform::kScreenColumns; ++x) second += static_cast<char>(platform::VideoMemory().Char(x, 2));
  second.erase(second.find_last_not_of(' ') + 1);
  // The row read here is handed back as its own expected text. Were it empty, no cell's colour
  // would be compared and the check for 8 would pass unnoticed.
  ASSERT_FALSE(second.empty());
  ExpectScreen({{"Vestamar History processor  1.0", 11},
                {second, 8},
                {"", 7},
                {"   /W    - Make ASCII/ANSI/AVATAR files from the current history file.", 7},
                {"   /P    - Print the current history file to the printer", 7},
                {"   /Dxx  - Delete history entries that are more than xx days old.", 7},
                {"", 7},
                {"", 7}},
               "usage");
}

TEST_F(MessageColours, ErrorBoxes) {
  struct Case {
    int code;
    int exitCode;
    std::vector<Line> lines;
  };
  const Case cases[] = {
      {1, 1,
       ErrorLines({{"The number of days you entered next to the 'D' option is not between", 7},
                   {"10 and 360.", 7},
                   {"", 7},
                   {"Only a value between 10 and 360 is allowed.", 7},
                   {"", 7}})},
      {2, 2, ErrorLines({{"The History file could not be found in the current directory.", 7}, {"", 7}, {"", 7}})},
      {3, 0,
       ErrorLines({{"Please check the printer, make sure it is connected properly,", 7},
                   {"that there is enough paper, and that it is on and on-line.", 7},
                   {"", 7},
                   {"", 7}})},
  };
  for (const Case& c : cases) {
    // The fixture's own set-up runs once per test, not per case; without this call the second box
    // would not start on a cleared screen.
    SetUp();
    EXPECT_EQ(ShowHistoryError(c.code), c.exitCode) << "error " << c.code;
    ExpectScreen(c.lines, "error " + std::to_string(c.code));
  }
}

}  // namespace
}  // namespace history
