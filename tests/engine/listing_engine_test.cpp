// The history listings as a caller sees them: vs6his purges and writes them on a
// fixed day (libfaketime), the xterm.js engine shows NEWSHIS.ANS and our AVATAR
// terminal NEWSHIS.AVT, and both must be the listing meant: the title, the
// heading and the rule, then one row per kept record in its colours.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "avatar_screen.h"
#include "common/history_file.h"
#include "engine_screen.h"
#include "platform/console/cp437.h"
#include "support/file_bytes.h"
#include "support/shell.h"
#include "support/temp_dir.h"

namespace {

using common::HistoryEntry;
using engine::Screen;

std::string Cp437(std::string_view utf8) {
  std::string out;
  for (const char32_t c : engine::FromUtf8(utf8)) out += static_cast<char>(platform::UnicodeToCp437(c).value_or('?'));
  return out;
}

HistoryEntry Entry(uint16_t day, uint16_t month, uint16_t year, const std::string& event) {
  HistoryEntry e;
  e.Day = day;
  e.Month = month;
  e.Year = year;
  e.Event = Cp437(event);
  return e;
}

// Right-aligned in the width, filled with spaces.
std::string Field(unsigned value, size_t width) {
  std::string s = std::to_string(value);
  return std::string(width > s.size() ? width - s.size() : 0, ' ') + s;
}

Screen ListingScreen(const std::string& title, const std::vector<HistoryEntry>& kept) {
  Screen s;
  s.Put(1, 1, title, 8, 0);
  s.Put(1, 2, "Date        News Event", 15, 0);
  s.Put(1, 3, std::string(61, '\xC4'), 12, 0);
  int row = 4;
  for (const HistoryEntry& e : kept) {
    const std::string date = Field(e.Day, 2) + "-" + Field(e.Month, 2) + "-" + Field(e.Year, 4);
    s.Put(1, row, date, 7, 0);
    s.Put(11, row, "  " + e.Event.str(), 14, 0);
    ++row;
  }
  // The ending's space is written on the row after the last record.
  s.cursorColumn = 2;
  s.cursorRow = row;
  return s;
}

TEST(ListingEngineTest, ShortHistoryShowsAsListedInTheEngineAndInAvatar) {
  REQUIRE_ENGINE();
  support::TempDir temp{"vs6hisengine"};
  const std::vector<HistoryEntry> old = {Entry(20, 11, 2025, "Purged: older than thirty days"),
                                         Entry(1, 1, 2026, "Purged as well")};
  const std::vector<HistoryEntry> kept = {
      Entry(5, 3, 2026, "Café opens ╔═╗ at the harbour"), Entry(15, 3, 2026, "Grüße aus Köln: ½ price"),
      Entry(10, 3, 2026, "Node 3 back ░▒▓█"), Entry(1, 3, 2026, ""),
      Entry(14, 3, 2026, "Fifty-eight characters of event text, all on the row, okay")};
  std::string file;
  for (const auto* list : {&old, &kept})
    for (const HistoryEntry& e : *list) file += support::Bytes(e.Encode());
  support::WriteFile(temp.path() / "vs6his.dat", file);

  const std::string script = "cd " + support::ShellQuote(temp.path().string()) +
                             " && '" VS_SOURCE_DIR
                             "/tests/support/fixed_date' '2026-03-16 12:00:00' timeout 20 '" VS_BIN_DIR
                             "/vs6his' /D30 /W < /dev/null > out 2>&1";
  ASSERT_EQ(support::RunBash(script), 0) << support::ReadFile(temp.path() / "out");

  // The title's credit notice is the program's own wording: the ASCII listing
  // holds it plain.
  const std::string ascii = support::ReadFile(temp.path() / "NEWSHIS.ASC");
  const std::string title = ascii.substr(0, ascii.find("\r\n"));
  ASSERT_EQ(title.rfind("Vestamar History Processor - ", 0), 0u) << title;
  const Screen want = ListingScreen(title, kept);

  const std::vector<Screen> ansi = engine::EngineScreens(temp.path() / "NEWSHIS.ANS");
  const std::vector<Screen> avatar = engine::AvatarTerminal().Feed(support::ReadFile(temp.path() / "NEWSHIS.AVT"));
  ASSERT_EQ(ansi.size(), 1u);  // no 01h: the end of the file alone
  ASSERT_EQ(avatar.size(), 1u);
  for (const auto& [name, got] : {std::pair{"ANSI, xterm.js", ansi[0]}, std::pair{"AVATAR", avatar[0]}}) {
    SCOPED_TRACE(name);
    EXPECT_SAME_SCREEN(got, want);
    EXPECT_EQ(got.scrolled, 0);
    EXPECT_EQ(got.wrapped, 0);
    EXPECT_EQ(got.cursorRow, want.cursorRow);
    EXPECT_EQ(got.cursorColumn, want.cursorColumn);
  }
  EXPECT_SAME_SCREEN(avatar[0], ansi[0]);
}

}  // namespace
