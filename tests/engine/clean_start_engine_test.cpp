// A bulletin as the caller's terminal shows it after the board's own screens:
// whatever attributes the board left switched on (reverse video, underline,
// blink), no cell of any item's screen comes out in them. The xterm.js engine
// shows the ANSI file that vs6 /W writes, fed after the board's codes.
#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "common/config_file.h"
#include "common/news_file.h"
#include "engine_screen.h"
#include "support/file_bytes.h"
#include "support/shell.h"
#include "support/temp_dir.h"

namespace {

struct Styled {
  int inverse = 0, underline = 0, blink = 0;
};

// The cells of each screen shown reversed, underlined and blinking.
std::vector<Styled> StyledCells(const std::filesystem::path& file) {
  std::vector<Styled> screens;
  const std::string command =
      "node '" + (engine::kEngineDir / "screens.mjs").string() + "' styles '" + file.string() + "'";
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) {
    ADD_FAILURE() << "cannot run " << command;
    return screens;
  }
  std::string text;
  char buffer[4096];
  for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) text.append(buffer, n);
  EXPECT_EQ(pclose(pipe), 0) << command;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    Styled s;
    int page = 0;
    if (std::sscanf(line.c_str(), "page %d %d %d %d", &page, &s.inverse, &s.underline, &s.blink) != 4) {
      ADD_FAILURE() << "unexpected line from the engine: " << line;
      return {};
    }
    screens.push_back(s);
  }
  return screens;
}

common::NewsItem Item(const std::string& header, uint8_t back) {
  common::NewsItem item;
  item.HeaderColour = 14;
  item.LineColour = 9;
  item.TextColour = 7;
  item.BackColour = back;
  item.Header.Set(header);
  item.Day = 25;
  item.Month = 3;
  item.Year = 2025;
  item.Lines[0].Set("The line is back up.");
  return item;
}

TEST(CleanStart, NoCellOfABulletinTakesTheAttributesTheBoardLeftOn) {
  REQUIRE_ENGINE();
  support::TempDir temp{"vs6clean"};
  const std::filesystem::path board = temp.path() / "board";
  std::filesystem::create_directory(board);
  for (const int ezycom : {0, 1}) {
    SCOPED_TRACE("Ezycom " + std::to_string(ezycom));
    common::ConfigRecord config;
    config.LineChar = 0xC4;
    config.Prompt = "Press ENTER";
    config.EzycomMode = static_cast<uint8_t>(ezycom);
    config.AnsiFileName = "NEWS.ANS";
    config.AvatarFileName = "NEWS.AVT";
    config.AsciiFileName = "NEWS.ASC";
    support::WriteFile(board / "config.dat", support::Bytes(config.Encode()));
    support::WriteFile(board / "vs6.hlp", "help\n");
    support::WriteFile(board / "vs6.dat",
                       support::Bytes(Item("On black", 0).Encode()) + support::Bytes(Item("On blue", 1).Encode()));
    ASSERT_EQ(support::RunBash("cd " + support::ShellQuote(board.string()) + " && '" VS_BIN_DIR "/vs6' /W < /dev/null"),
              0);
    const std::string bulletin = support::ReadFile(board / "NEWS.ANS");

    // What boards were seen to leave on: reverse video; underline and blink;
    // all of them, bright too.
    for (const std::string left : {"\x1b[7m", "\x1b[4;5m", "\x1b[1;4;5;7m"}) {
      SCOPED_TRACE("after " + left.substr(1));
      support::WriteFile(temp.path() / "fed", left + bulletin);
      const std::vector<Styled> screens = StyledCells(temp.path() / "fed");
      ASSERT_EQ(screens.size(), 3u);  // one at each item's end, one at the end of the file
      for (size_t k = 0; k < screens.size(); ++k) {
        SCOPED_TRACE("screen " + std::to_string(k + 1));
        EXPECT_EQ(screens[k].inverse, 0);
        EXPECT_EQ(screens[k].underline, 0);
        EXPECT_EQ(screens[k].blink, 0);
      }
    }
  }
}

}  // namespace
