// vsnews bulletin against the editor itself: for every choice of items, each
// format's bytes are the file that `vs6 /W` writes on a board whose table holds
// only those items; then the usage errors and the line for no news.
#include <filesystem>

#include "common/board_lock.h"
#include "support/shell.h"
#include "vsnews_fixture.h"

namespace scripting::testing {
namespace {

struct Dated {
  uint16_t day, month, year;
};

class BulletinCommandTest : public VsnewsTest {
 protected:
  // Items of several dates in no order, one never saved and one with a date
  // no calendar has; colours that switch the ANSI emitter's bright and blink
  // state.
  static const std::vector<common::NewsItem>& BoardItems() {
    static const std::vector<common::NewsItem> items = {
        DatedItem(1, {5, 3, 2024}),  DatedItem(2, {28, 2, 2024}), DatedItem(3, {7, 3, 2024}),
        DatedItem(4, {0, 0, 0}),     DatedItem(5, {4, 3, 2024}),  DatedItem(6, {5, 3, 2024}),
        DatedItem(7, {31, 2, 2024}), DatedItem(8, {1, 1, 2025}),
    };
    return items;
  }
  static void WriteItems(const std::string& file, const std::vector<int>& numbers) {
    std::string bytes;
    for (const int n : numbers) bytes += support::Bytes(BoardItems()[n - 1].Encode());
    support::WriteFile(file, bytes);
  }

 private:
  static common::NewsItem DatedItem(int n, Dated date) {
    common::NewsItem item = SampleItem(n, true);
    item.Day = date.day;
    item.Month = date.month;
    item.Year = date.year;
    item.HeaderColour = static_cast<uint8_t>(n * 5 % 16);
    item.TextColour = static_cast<uint8_t>(15 - n);
    item.Lines[17].Set("last line of item " + std::to_string(n));
    return item;
  }
};

struct Format {
  const char* name;
  const char* file;
};
constexpr Format kFormats[] = {{"ans", "NEWS.ANS"}, {"avt", "NEWS.AVT"}, {"asc", "NEWS.ASC"}};

TEST_F(BulletinCommandTest, EachFormatIsTheFileVs6WritesForATableOfOnlyTheChosenItems) {
  WriteItems("vs6.dat", {1, 2, 3, 4, 5, 6, 7, 8});
  config.LineChar = 0xCD;
  struct Case {
    std::vector<std::string> args;
    std::vector<int> chosen;  // in the table's order
  };
  const std::vector<Case> cases{
      {{}, {1, 2, 3, 4, 5, 6, 7, 8}},
      {{"--since", "2024-03-05"}, {1, 3, 6, 8}},  // the boundary day is in
      {{"--since", "2024-03-06"}, {3, 8}},        // the day after it is not
      {{"--since", "2024-03-04"}, {1, 3, 5, 6, 8}},
      {{"--since", "0001-01-01"}, {1, 2, 3, 5, 6, 8}},  // never an item without a date
      {{"--since", "2025-01-02"}, {}},
      {{"--item", "4"}, {4}},
      {{"--item", "008"}, {8}},
      {{"--item", "3", "--since", "2024-03-05"}, {3}},
      {{"--since", "2024-03-06", "--item", "1"}, {}},
      {{"--item", "4", "--since", "0001-01-01"}, {}},
  };
  const std::filesystem::path board = temp_.path() / "only";
  std::filesystem::create_directories(board);
  std::filesystem::copy_file(VS_SOURCE_DIR "/data/vs6.hlp", board / "vs6.hlp");
  for (const uint8_t ezycom : {0, 1}) {
    config.EzycomMode = ezycom;
    config.Prompt = ezycom ? "Press ENTER, then go on" : "Press ENTER to go on";  // odd and even lengths
    WriteConfig();
    std::filesystem::copy_file("config.dat", board / "config.dat", std::filesystem::copy_options::overwrite_existing);
    for (const Case& c : cases) {
      std::string what = "ezycom " + std::to_string(ezycom) + ":";
      for (const std::string& a : c.args) what += " " + a;
      SCOPED_TRACE(what);
      for (const Format& f : kFormats) std::filesystem::remove(board / f.file);
      WriteItems((board / "vs6.dat").string(), c.chosen);
      ASSERT_EQ(support::RunBash("cd '" + board.string() + "' && '" VS_BIN_DIR "/vs6' --quiet /W > /dev/null"), 0);
      for (const Format& f : kFormats) {
        SCOPED_TRACE(f.name);
        std::vector<std::string> args{"bulletin", "--format", f.name};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const Outcome o = Vsnews(args);
        EXPECT_EQ(o.code, 0);
        EXPECT_EQ(o.err, "");
        if (c.chosen.empty()) {
          // vs6 /W writes no bulletin for an empty table, and vsnews nothing.
          EXPECT_FALSE(std::filesystem::exists(board / f.file));
          EXPECT_EQ(o.out, "");
        } else {
          ASSERT_TRUE(std::filesystem::exists(board / f.file));
          EXPECT_TRUE(o.out == support::ReadFile(board / f.file))
              << o.out.size() << " bytes against " << support::ReadFile(board / f.file).size();
        }
      }
    }
  }
  // ans is the format unless another is given.
  EXPECT_EQ(Vsnews({"bulletin"}).out, Vsnews({"bulletin", "--format", "ans"}).out);
  EXPECT_NE(Vsnews({"bulletin"}).out, Vsnews({"bulletin", "--format", "avt"}).out);
}

TEST_F(BulletinCommandTest, ADateThatIsNoDayAndABadFormatAreUsageErrors) {
  WriteItems("vs6.dat", {1, 2, 3});
  struct Case {
    std::vector<std::string> args;
    std::string err;
  };
  const auto notADate = [](const std::string& d) {
    return "vsnews bulletin: --since " + d +
           ": not a date (YYYY-MM-DD)\nvsnews bulletin: (see vsnews bulletin --help)\n";
  };
  for (const Case& c : std::vector<Case>{
           {{"--since", "2026-02-30"}, notADate("2026-02-30")},
           {{"--since", "2026-13-01"}, notADate("2026-13-01")},
           {{"--since", "yesterday"}, notADate("yesterday")},
           {{"--since", "2025-02-29"}, notADate("2025-02-29")},  // not a leap year
           {{"--since", "1900-02-29"}, notADate("1900-02-29")},
           {{"--since", "2026-00-10"}, notADate("2026-00-10")},
           {{"--since", "2026-04-31"}, notADate("2026-04-31")},
           {{"--since", "0000-01-01"}, notADate("0000-01-01")},
           {{"--since", "2026-3-1"}, notADate("2026-3-1")},
           {{"--since", "2026-03-01 "}, notADate("2026-03-01 ")},
           {{"--since", "+026-03-01"}, notADate("+026-03-01")},
           {{"--since", "20260301"}, notADate("20260301")},
           {{"--since", ""}, "vsnews bulletin: --since : not a date (YYYY-MM-DD) (see vsnews bulletin --help)\n"},
           {{"--since"}, "vsnews: --since needs a value (see vsnews --help)\n"},
           {{"--format", "ANSI"},
            "vsnews bulletin: --format ANSI: not a format (ans, avt or asc)\n"
            "vsnews bulletin: (see vsnews bulletin --help)\n"},
           {{"--format", "html"},
            "vsnews bulletin: --format html: not a format (ans, avt or asc)\n"
            "vsnews bulletin: (see vsnews bulletin --help)\n"},
           {{"--item", "two"}, "vsnews bulletin: --item two: not a number (see vsnews bulletin --help)\n"},
           {{"--json"}, "vsnews bulletin: --json has no meaning here (see vsnews bulletin --help)\n"},
           {{"3"}, "vsnews bulletin: too many arguments (see vsnews bulletin --help)\n"},
       }) {
    std::vector<std::string> args{"bulletin"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    SCOPED_TRACE(c.err);
    const Outcome o = Vsnews(args);
    EXPECT_EQ(o.code, 2);
    EXPECT_EQ(o.err, c.err);
    EXPECT_EQ(o.out, "");
  }
  // The days the calendar has at the edges of the rule.
  for (const std::string day : {"2024-02-29", "2000-02-29", "2026-12-31", "9999-12-31", "0001-01-01"}) {
    const Outcome o = Vsnews({"bulletin", "--since", day});
    EXPECT_EQ(o.code, 0) << day << ": " << o.err;
  }
  // The options of bulletin mean nothing to another command.
  EXPECT_EQ(Vsnews({"html", "--since", "2024-03-01"}).err,
            "vsnews html: --since has no meaning here (see vsnews html --help)\n");
  EXPECT_EQ(Vsnews({"list", "--if-none", "x"}).code, 2);
  // An item the table does not hold is refused, as by show and html.
  const Outcome o = Vsnews({"bulletin", "--item", "4", "--since", "2024-03-01"});
  EXPECT_EQ(o.code, 1);
  EXPECT_EQ(o.err, "vsnews bulletin: no item 4 (the table holds 3)\n");
  EXPECT_EQ(o.out, "");
}

TEST_F(BulletinCommandTest, IfNoneWritesItsOneLineOnlyWhenNoItemIsChosen) {
  WriteItems("vs6.dat", {1, 2, 3});
  struct Case {
    std::vector<std::string> args;
    std::string out;
  };
  const std::string all = Vsnews({"bulletin"}).out;
  ASSERT_FALSE(all.empty());
  for (const Case& c : std::vector<Case>{
           {{"--since", "2024-04-01", "--if-none", "No news since your last call."},
            "No news since your last call.\r\n"},
           // UTF-8 in, code page 437 out, as the other commands store text.
           {{"--since", "2024-04-01", "--if-none", "Caf\xC3\xA9 \xE2\x96\x91 \xC2\xBD"}, "Caf\x82 \xB0 \xAB\r\n"},
           {{"--since", "2024-04-01", "--if-none", ""}, "\r\n"},
           {{"--since", "2024-04-01", "--format", "asc", "--if-none", "None"}, "None\r\n"},
           {{"--item", "2", "--since", "2024-03-01", "--if-none", "None"}, "None\r\n"},
           // A choice with items writes them, and no line.
           {{"--if-none", "None"}, all},
           {{"--since", "2000-01-01", "--if-none", "None"}, all},
       }) {
    std::vector<std::string> args{"bulletin"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    SCOPED_TRACE(args.back());
    const Outcome o = Vsnews(args);
    EXPECT_EQ(o.code, 0);
    EXPECT_EQ(o.err, "");
    EXPECT_TRUE(o.out == c.out) << o.out;
  }
  // A line that would carry a terminal or board code is refused, as item text is.
  struct Refused {
    std::string text, err;
  };
  for (const Refused& r : std::vector<Refused>{
           {"go \xE2\x86\x90 back",  // ←, the glyph of Esc
            "vsnews bulletin: --if-none, column 4: \"\xE2\x86\x90\" (U+2190) stands for code 27 of code\n"
            "vsnews bulletin: page 437, a control code that a board or terminal would act on\n"},
           {"two\nlines",
            "vsnews bulletin: --if-none, column 4: the control character U+000A cannot be\nvsnews bulletin: stored\n"},
           {"\x1B[2J",
            "vsnews bulletin: --if-none, column 1: the control character U+001B cannot be\nvsnews bulletin: stored\n"},
       }) {
    SCOPED_TRACE(r.text);
    const Outcome o = Vsnews({"bulletin", "--since", "2024-04-01", "--if-none", r.text});
    EXPECT_EQ(o.code, 1);
    EXPECT_EQ(o.err, r.err);
    EXPECT_EQ(o.out, "");
  }
}

TEST_F(BulletinCommandTest, AReaderNeedsNoLockAndNeedsABoard) {
  WriteItems("vs6.dat", {1, 2});
  {
    auto editor = common::BoardLock::TryTake("vs6");
    ASSERT_TRUE(editor);
    const Outcome o = Vsnews({"bulletin", "--format", "asc"});
    EXPECT_EQ(o.code, 0) << o.err;
    EXPECT_NE(o.out.find("Item 2"), std::string::npos);
  }
  std::filesystem::remove("config.dat");
  const Outcome o = Vsnews({"bulletin"});
  EXPECT_EQ(o.code, 1);
  EXPECT_EQ(o.out, "");
  EXPECT_NE(o.err.find("config.dat not found"), std::string::npos) << o.err;
}

}  // namespace
}  // namespace scripting::testing
