// What ends each item's page, board by board: the bytes of the files, and the
// files read as each board's own source reads them (board_reader.h), which
// must show every line of every item and wait once after each.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board_reader.h"
#include "common/board_settings.h"
#include "layout/bulletin_file.h"

namespace layout {
namespace {

using testing::BoardReader;
using testing::Reader;
using testing::Shown;

// The page ends as each board's display code reads them, spelled out here.
struct BoardEnd {
  std::string_view board;
  std::string marker;
};
const std::vector<BoardEnd> kBoardEnds = {
    {"dos", "\x01"}, {"synchronet", "\x01P"}, {"mystic", "|PA"}, {"wwiv", "|@!"},
    {"enigma", ""},  {"vision3", ""},         {"talisman", ""},
};

common::ConfigRecord Config() {
  common::ConfigRecord config;
  config.LineChar = 0xC4;
  config.Prompt = "Press ENTER";
  return config;
}

common::NewsItem Item(int n) {
  common::NewsItem item;
  item.HeaderColour = static_cast<uint8_t>(9 + n);
  item.LineColour = static_cast<uint8_t>(n);
  item.TextColour = 7;
  item.BackColour = static_cast<uint8_t>(n % 8);
  item.Header = "Item " + std::to_string(n) + " of the news";
  item.Day = static_cast<uint16_t>(n + 8);
  item.Month = 3;
  item.Year = 2025;
  for (int line = 0; line < n + 1; ++line)
    item.Lines[static_cast<size_t>(line * 2)] = "item " + std::to_string(n) + ", line " + std::to_string(line * 2 + 1);
  return item;
}

common::NewsTable Table(int count) {
  common::NewsTable table;
  table.ItemCount = static_cast<int16_t>(count);
  for (int n = 1; n <= count; ++n) table.Item(n) = Item(n);
  return table;
}

std::string Bulletin(BulletinKind kind, const common::NewsTable& table, PageEnd end) {
  std::vector<int> all;
  for (int n = 1; n <= table.ItemCount; ++n) all.push_back(n);
  common::AnsiState ansi;
  return BulletinBytes(kind, table, all, Config(), ansi, end);
}

std::string Replaced(std::string s, const std::string& from, const std::string& to, int& count) {
  count = 0;
  for (size_t at = 0; (at = s.find(from, at)) != std::string::npos; at += to.size(), ++count)
    s.replace(at, from.size(), to);
  return s;
}

// The lines a caller must see of an item, made from the item itself: the
// credit, the header, the date and its rule, each text line down to the last
// one written, the prompt in its frame.
std::vector<std::string> LinesOf(const common::NewsItem& item) {
  // One more line character when both numbers have a single digit.
  const std::string rule(item.Day < 10 && item.Month < 10 ? 68 : 67, '\xC4');
  std::vector<std::string> lines = {
      "Vestamar 6.22 news bulletin", item.Header.str(),
      std::to_string(item.Day) + "/" + std::to_string(item.Month) + "/" + std::to_string(item.Year) + " " + rule};
  size_t last = 0;
  for (size_t i = 0; i < item.Lines.size(); ++i)
    if (!item.Lines[i].str().empty()) last = i;
  for (size_t i = 0; i <= last; ++i) lines.push_back(" " + item.Lines[i].str());
  lines.push_back(std::string(32, '\xC4') + "[Press ENTER]" + std::string(32, '\xC4'));
  return lines;
}

std::string TrimmedRight(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

// The shown lines cut at each wait: one part per wait, and what follows the last.
std::vector<std::vector<std::string>> Parts(const std::vector<Shown>& shown) {
  std::vector<std::vector<std::string>> parts(1);
  for (const Shown& s : shown) {
    if (s.pause) {
      parts.emplace_back();
    } else {
      parts.back().push_back(TrimmedRight(s.line));
    }
  }
  return parts;
}

// Whether every one of `want` stands in `got`, in order.
::testing::AssertionResult ShownInOrder(const std::vector<std::string>& got, const std::vector<std::string>& want) {
  size_t at = 0;
  for (const std::string& wanted : want) {
    const std::string line = TrimmedRight(wanted);
    while (at < got.size() && got[at] != line) ++at;
    if (at == got.size()) return ::testing::AssertionFailure() << "not shown (in order): \"" << line << "\"";
    ++at;
  }
  return ::testing::AssertionSuccess();
}

TEST(PageEnd, EachBoardGetsItsOwnCodeWhereTheDosBoardsHad01h) {
  const common::NewsTable table = Table(3);
  for (const BoardEnd& b : kBoardEnds) {
    SCOPED_TRACE(std::string(b.board));
    const common::BoardSoftware* board = common::FindBoard(b.board);
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(board->pageEnd, b.marker);
    for (const BulletinKind kind : {BulletinKind::Ansi, BulletinKind::Avatar, BulletinKind::Ascii}) {
      SCOPED_TRACE(static_cast<int>(kind));
      int ends = 0;
      const std::string want = Replaced(Bulletin(kind, table, kDosPageEnd), "\x01\r\n", b.marker + "\r\n", ends);
      EXPECT_EQ(ends, 3);
      EXPECT_EQ(Bulletin(kind, table, PageEnd{b.marker}), want);
    }
  }
}

// One item's ASCII file, whole, for each board.
TEST(PageEnd, TheAsciiFileOfOneItemByteForByte) {
  common::NewsTable table;
  table.ItemCount = 1;
  table.Item(1).Header = "News";
  table.Item(1).Day = 15;
  table.Item(1).Month = 12;
  table.Item(1).Year = 2025;
  table.Item(1).Lines[0] = "Line one";
  for (const BoardEnd& b : kBoardEnds) {
    SCOPED_TRACE(std::string(b.board));
    const std::string want = "Vestamar 6.22 news bulletin\r\nNews\r\n15/12/2025 " + std::string(67, '\xC4') +
                             "\r\n Line one\r\n\r\n" + std::string(32, '\xC4') + "[Press ENTER]" +
                             std::string(32, '\xC4') + "\r\n" + b.marker + "\r\n";
    EXPECT_EQ(Bulletin(BulletinKind::Ascii, table, PageEnd{common::FindBoard(b.board)->pageEnd}), want);
  }
}

// Every line of every item shown, and one wait after each item: after its
// prompt, before the next item's first line.
TEST(PageEnd, EachBoardShowsEveryLineOfEveryItemAndWaitsOnceAfterEach) {
  const common::NewsTable table = Table(4);
  const struct {
    std::string_view board;
    Reader reader;
  } boards[] = {
      {"dos", Reader::Dos}, {"synchronet", Reader::Synchronet}, {"mystic", Reader::Mystic}, {"wwiv", Reader::Wwiv}};
  for (const auto& b : boards) {
    for (const BulletinKind kind : {BulletinKind::Ansi, BulletinKind::Ascii}) {
      SCOPED_TRACE(std::string(b.board) + (kind == BulletinKind::Ansi ? ", ANSI" : ", ASCII"));
      const std::string file = Bulletin(kind, table, PageEnd{common::FindBoard(b.board)->pageEnd});
      const auto parts = Parts(BoardReader(b.reader).Read(file));
      ASSERT_EQ(parts.size(), 5u);  // a wait after each of the four items
      for (int n = 1; n <= 4; ++n) {
        SCOPED_TRACE("item " + std::to_string(n));
        const auto& part = parts[static_cast<size_t>(n - 1)];
        EXPECT_TRUE(ShownInOrder(part, LinesOf(table.Item(n))));
        ASSERT_FALSE(part.empty());
        EXPECT_EQ(part.back(), LinesOf(table.Item(n)).back()) << "the wait comes right after the prompt";
      }
      // After the last wait, the file's ending and nothing of an item.
      for (const std::string& line : parts.back()) EXPECT_EQ(line, "");
    }
  }
}

// The faults that the board setting mends, seen through the same readers: a
// board of today does not wait at 01h, and Synchronet reads 01h CR as "echo
// off", so it hides every second item.
TEST(PageEnd, TheDosFileOnTheBoardsOfTodayNeverWaitsAndOnSynchronetLosesEverySecondItem) {
  const common::NewsTable table = Table(4);
  for (const BulletinKind kind : {BulletinKind::Ansi, BulletinKind::Ascii}) {
    const std::string file = Bulletin(kind, table, kDosPageEnd);
    for (const Reader reader : {Reader::Synchronet, Reader::Mystic, Reader::Wwiv}) {
      SCOPED_TRACE(static_cast<int>(reader));
      EXPECT_EQ(Parts(BoardReader(reader).Read(file)).size(), 1u) << "no wait at all";
    }
    const auto shown = Parts(BoardReader(Reader::Synchronet).Read(file)).front();
    for (int n = 1; n <= 4; ++n) {
      SCOPED_TRACE("item " + std::to_string(n));
      if (n % 2 == 1) {
        EXPECT_TRUE(ShownInOrder(shown, LinesOf(table.Item(n))));
      } else {
        // Its own lines (the credit, the prompt and a blank line are every item's).
        for (const std::string& line : LinesOf(table.Item(n))) {
          if (line.rfind("Vestamar", 0) != 0 && line.find('[') == std::string::npos && TrimmedRight(line) != "") {
            EXPECT_FALSE(ShownInOrder(shown, {line})) << line;
          }
        }
      }
    }
  }
}

// The boards that cut pages by the screen's height or only at the end of a
// file have no code to wait at: their files carry no mark that they would show.
TEST(PageEnd, TheBoardsWithoutAPauseCodeGetNoMarkTheyWouldShow) {
  const common::NewsTable table = Table(3);
  for (const std::string_view name : {"enigma", "vision3", "talisman"}) {
    for (const BulletinKind kind : {BulletinKind::Ansi, BulletinKind::Ascii}) {
      SCOPED_TRACE(std::string(name) + (kind == BulletinKind::Ansi ? ", ANSI" : ", ASCII"));
      const std::string file = Bulletin(kind, table, PageEnd{common::FindBoard(name)->pageEnd});
      for (const char c : file) {
        if (static_cast<unsigned char>(c) < 0x20) {
          EXPECT_TRUE(c == '\x1b' || c == '\r' || c == '\n') << int{c};
        }
      }
      EXPECT_EQ(file.find('|'), std::string::npos);
    }
  }
}

}  // namespace
}  // namespace layout
