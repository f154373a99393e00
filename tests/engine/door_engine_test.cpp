// vsnews door for a board that copies a door's output unchanged to a caller
// whose terminal is UTF-8: with --charset utf-8 the xterm.js engine, reading
// UTF-8, shows every item's screen cell for cell as a CP437 terminal shows the
// bulletin file; the door's code page 437 bytes read as UTF-8 lose the rules,
// the boxes and the accents.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/config_file.h"
#include "common/news_file.h"
#include "engine_screen.h"
#include "platform/console/cp437.h"
#include "support/file_bytes.h"
#include "support/shell.h"
#include "support/temp_dir.h"

namespace {

using engine::Screen;

std::string Cp437(std::string_view utf8) {
  std::string out;
  for (const char32_t c : engine::FromUtf8(utf8)) out += static_cast<char>(platform::UnicodeToCp437(c).value_or('?'));
  return out;
}

common::NewsItem Item(const std::string& header, uint8_t back, const std::vector<std::string>& lines) {
  common::NewsItem item;
  item.HeaderColour = 14;
  item.LineColour = 9;
  item.TextColour = 15;
  item.BackColour = back;
  item.Header = Cp437(header);
  item.Day = 25;
  item.Month = 3;
  item.Year = 2025;
  for (size_t i = 0; i < lines.size(); ++i) item.Lines[i] = Cp437(lines[i]);
  return item;
}

class DoorEngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directory(board_);
    common::ConfigRecord config;
    config.LineChar = 0xC4;
    config.Prompt = "Press ENTER";
    config.AnsiFileName = "NEWS.ANS";
    config.AvatarFileName = "NEWS.AVT";
    config.AsciiFileName = "NEWS.ASC";
    support::WriteFile(board_ / "config.dat", support::Bytes(config.Encode()));
    support::WriteFile(board_ / "vs6.hlp", "help\n");
    std::string news;
    for (const common::NewsItem& item :
         {Item("Café ╔═╗ opens", 1, {"╔══════╗", "║ Grüße ║", "╚══════╝", "½ price, ±5°, ░▒▓█"}),
          Item("Señor ¿Qué?", 4, {"Ñandú über alles", "", "αßΓπ ≤ ≥ ∞ √"})})
      news += support::Bytes(item.Encode());
    support::WriteFile(board_ / "vs6.dat", news);
    ASSERT_EQ(support::RunBash("cd " + support::ShellQuote(board_.string()) + " && '" VS_BIN_DIR "/vs6' /W"), 0);
    support::WriteFile(temp_.path() / "keys", "\r\r");
  }

  // The door's output for a first call, Return after each item.
  std::string Door(const std::string& charset) {
    const auto out = temp_.path() / ("door-" + charset);
    EXPECT_EQ(support::RunBash("cd " + support::ShellQuote(board_.string()) +
                               " && rm -f vsnews-calls.dat && '" VS_BIN_DIR "/vsnews' door --caller Joe --charset " +
                               charset + " < ../keys > " + support::ShellQuote(out.string())),
              0);
    return out.string();
  }

  support::TempDir temp_{"vsdoorengine"};
  const std::filesystem::path board_ = temp_.path() / "board";
};

TEST_F(DoorEngineTest, InUtf8EveryItemIsTheScreenOfTheBulletinFile) {
  REQUIRE_ENGINE();
  const std::vector<Screen> file = engine::EngineScreens(board_ / "NEWS.ANS");
  const std::vector<Screen> door = engine::EngineScreens(Door("utf-8"), "door");
  ASSERT_EQ(file.size(), 3u);  // each item, and the end of the file
  ASSERT_EQ(door.size(), 2u);  // each item, the last as the door ends
  for (size_t k = 0; k < 2; ++k) {
    SCOPED_TRACE("item " + std::to_string(k + 1));
    EXPECT_SAME_SCREEN(door[k], file[k]);
    EXPECT_EQ(door[k].cursorRow, file[k].cursorRow);
    EXPECT_EQ(door[k].scrolled, 0);
  }
  // The same cells hold the glyphs: a rule, a box corner, an accent.
  EXPECT_EQ(door[0].at(11, 3).ch, U'─');
  EXPECT_EQ(door[0].at(2, 5).ch, U'╔');
}

// The fault seen on WWIV and ViSiON/3: the code page 437 bytes reach a UTF-8
// terminal unchanged, and the rules and boxes are gone.
TEST_F(DoorEngineTest, InCodePage437AUtf8TerminalLosesTheRules) {
  REQUIRE_ENGINE();
  const std::vector<Screen> file = engine::EngineScreens(board_ / "NEWS.ANS");
  const std::vector<Screen> door = engine::EngineScreens(Door("cp437"), "door");
  ASSERT_EQ(door.size(), 2u);
  EXPECT_FALSE(engine::Differences(door[0], file[0]).empty());
  EXPECT_NE(door[0].at(11, 3).ch, U'─');
}

}  // namespace
