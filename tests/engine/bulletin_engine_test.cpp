// The bulletin files of a board as a caller sees them: vs6 /W writes them, the
// xterm.js engine shows the ANSI file screen by screen as a board feeds it, and
// each screen must be the one its item is meant to make; our AVATAR terminal
// must show the AVATAR file the same, screen for screen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "avatar_screen.h"
#include "common/config_file.h"
#include "common/news_file.h"
#include "engine_screen.h"
#include "platform/console/cp437.h"
#include "support/file_bytes.h"
#include "support/shell.h"
#include "support/temp_dir.h"

namespace {

using common::ConfigRecord;
using common::NewsItem;
using engine::Screen;

const std::string kCredit = "Vestamar 6.22 news bulletin";

// Readable test text in, the CP437 bytes a board's items hold out.
std::string Cp437(std::string_view utf8) {
  std::string out;
  for (const char32_t c : engine::FromUtf8(utf8)) {
    const auto code = platform::UnicodeToCp437(c);
    if (!code) ADD_FAILURE() << "no CP437 code for U+" << std::hex << static_cast<uint32_t>(c);
    out += static_cast<char>(code.value_or('?'));
  }
  return out;
}

NewsItem Item(uint8_t header, uint8_t line, uint8_t text, uint8_t back, const std::string& title, uint16_t day,
              uint16_t month, uint16_t year, const std::vector<std::string>& lines) {
  NewsItem item;
  item.HeaderColour = header;
  item.LineColour = line;
  item.TextColour = text;
  item.BackColour = back;
  item.Header = Cp437(title);
  item.Day = day;
  item.Month = month;
  item.Year = year;
  for (size_t i = 0; i < lines.size(); ++i) item.Lines[i] = Cp437(lines[i]);
  return item;
}

std::string Repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

// Items that reach the edges of a screen: all 18 lines (the prompt on row 24)
// in a box of CP437 line characters, a header of the whole 70 characters, blank
// lines inside the text, coloured backgrounds with dark line colours (bright
// going on and off in every row), accented text, an item with no text at all.
std::vector<NewsItem> BoardItems() {
  std::vector<std::string> boxed = {"╔" + Repeat("═", 74) + "╗"};
  for (int n = 2; n <= 17; ++n) {
    std::string row = "║ Zeile " + std::to_string(n) + ": Café, naïve, señor, ½ price, Grüße";
    while (engine::FromUtf8(row).size() < 75) row += " ";
    boxed.push_back(row + "║");
  }
  boxed.push_back("╚" + Repeat("─", 74) + "╝");

  std::string wide;
  for (int i = 0; wide.size() < 70; ++i) wide += static_cast<char>('A' + i % 26);
  return {
      Item(14, 9, 15, 1, "Café ╔═╗ opens its doors", 15, 12, 2025, boxed),
      Item(15, 8, 7, 0, wide, 5, 3, 2026, {"Short", "", "   ", "After two blank lines ░▒▓█"}),
      Item(12, 4, 14, 4, "Red alert: ¿Qué pasa?", 5, 12, 2025, {"Ñandú über alles", "  indented ±5°"}),
      Item(0, 2, 10, 2, "Black on green", 9, 9, 2026, {}),
  };
}

ConfigRecord BoardConfig(int ezycom) {
  ConfigRecord c;
  c.LineChar = 0xC4;
  c.Prompt = "Press ENTER to go on";
  c.EzycomMode = static_cast<uint8_t>(ezycom);
  c.AnsiFileName = "NEWS.ANS";
  c.AvatarFileName = "NEWS.AVT";
  c.AsciiFileName = "NEWS.ASC";
  c.PrinterOutput = 0;
  c.HistoryOn = 0;
  return c;
}

bool IsBlank(const std::string& line) { return line.find_first_not_of(' ') == std::string::npos; }

// The screen an item is meant to make, drawn from the item itself: the credit
// in dark grey, the header in its colours, the date in white with the slashes
// and the rule in the line colour, the text lines after one space, the prompt
// line centred in its frame; every row from the date to the prompt filled with
// the item's background, the rest black. The cursor waits on the row after the
// prompt.
Screen ItemScreen(const NewsItem& item, const ConfigRecord& config) {
  Screen s;
  for (int y = 1; y <= engine::kRows; ++y) s.Blank(y, 0);
  const int back = item.BackColour & 7;
  const int line = item.LineColour;
  const std::string lc(1, static_cast<char>(config.LineChar));
  s.Put(1, 1, kCredit, 8, 0);
  s.Put(1, 2, item.Header.str(), item.HeaderColour, back);

  s.Blank(3, back);
  int x = 1;
  const auto put = [&](int row, const std::string& text, int fg) {
    s.Put(x, row, text, fg, back);
    x += static_cast<int>(text.size());
  };
  put(3, std::to_string(item.Day), 15);
  put(3, "/", line);
  put(3, std::to_string(item.Month), 15);
  put(3, "/", line);
  put(3, std::to_string(item.Year), 15);
  put(3, " ", line);
  put(3, Repeat(lc, item.Day < 10 && item.Month < 10 ? 68 : 67), line);

  s.Blank(4, back);
  int last = 1;
  for (int n = 1; n <= NewsItem::kLineCount; ++n)
    if (!IsBlank(item.Lines[static_cast<size_t>(n - 1)].str())) last = n;
  int row = 5;
  for (int n = 1; n <= last; ++n, ++row) {
    s.Blank(row, back);
    s.Put(1, row, " " + item.Lines[static_cast<size_t>(n - 1)].str(), item.TextColour, back);
  }
  s.Blank(row++, back);

  s.Blank(row, back);
  const std::string prompt = config.Prompt.str();
  const int before = (76 - static_cast<int>(prompt.size())) / 2;
  const int after = 77 - before - 2 - static_cast<int>(prompt.size());
  x = 1;
  put(row, Repeat(lc, before), line);
  put(row, "[", line);
  put(row, prompt, 15);
  put(row, "]", line);
  put(row, Repeat(lc, after), line);
  s.cursorColumn = 1;
  s.cursorRow = row + 1;
  return s;
}

class BulletinEngineTest : public ::testing::TestWithParam<int> {
 protected:
  // vs6 /W on a board built with the project's own record code.
  void WriteBulletins() {
    std::filesystem::create_directory(board_);
    support::WriteFile(board_ / "config.dat", support::Bytes(config_.Encode()));
    support::WriteFile(board_ / "vs6.hlp", "help\n");
    std::string news;
    for (const NewsItem& item : items_) news += support::Bytes(item.Encode());
    support::WriteFile(board_ / "vs6.dat", news);
    const std::string script = "cd " + support::ShellQuote(board_.string()) +
                               " && timeout 20 '" VS_BIN_DIR "/vs6' /W < /dev/null > ../out 2>&1";
    ASSERT_EQ(support::RunBash(script), 0) << support::ReadFile(temp_.path() / "out");
  }

  const std::vector<NewsItem> items_ = BoardItems();
  const ConfigRecord config_ = BoardConfig(GetParam());
  support::TempDir temp_{"vs6engine"};
  const std::filesystem::path board_ = temp_.path() / "board";
};

TEST_P(BulletinEngineTest, EveryItemFillsItsOwnScreenInTheEngineAndInAvatar) {
  REQUIRE_ENGINE();
  ASSERT_NO_FATAL_FAILURE(WriteBulletins());
  const std::vector<Screen> ansi = engine::EngineScreens(board_ / "NEWS.ANS");
  const std::vector<Screen> avatar = engine::AvatarTerminal().Feed(support::ReadFile(board_ / "NEWS.AVT"));
  // One screen for each item's 01h, and the one at the end of the file.
  ASSERT_EQ(ansi.size(), items_.size() + 1);
  ASSERT_EQ(avatar.size(), items_.size() + 1);

  for (size_t k = 0; k < items_.size(); ++k) {
    SCOPED_TRACE("item " + std::to_string(k + 1));
    const Screen want = ItemScreen(items_[k], config_);
    for (const auto& [name, got] : {std::pair{"ANSI, xterm.js", ansi[k]}, std::pair{"AVATAR", avatar[k]}}) {
      SCOPED_TRACE(name);
      EXPECT_SAME_SCREEN(got, want);
      EXPECT_EQ(got.scrolled, 0);
      EXPECT_EQ(got.wrapped, 0);
      EXPECT_EQ(got.cursorRow, want.cursorRow);
      EXPECT_EQ(got.cursorColumn, want.cursorColumn);
    }
    // And screen for screen the AVATAR file shows what the ANSI file shows.
    EXPECT_SAME_SCREEN(avatar[k], ansi[k]);
  }
  // The full item's prompt is on the last row but one: the screen is used up.
  EXPECT_EQ(ItemScreen(items_[0], config_).cursorRow, 25);
}

INSTANTIATE_TEST_SUITE_P(Ezycom, BulletinEngineTest, ::testing::Values(0, 1),
                         [](const auto& info) { return info.param ? std::string("On") : std::string("Off"); });

}  // namespace
