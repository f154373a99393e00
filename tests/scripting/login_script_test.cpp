// The README's login script, taken from the README and run as a board runs it
// (sh, a bare environment, the day fixed by libfaketime) on a scratch board:
// each caller gets the news dated since the last call, a first call all of it,
// and a failed run or a word that is no caller leaves the noted calls as they
// were. vsnews(1) shows the same script.
#include <fstream>
#include <sstream>

#include "layout/bulletin_file.h"
#include "man_renderers.h"
#include "support/shell.h"
#include "vsnews_fixture.h"

namespace scripting::testing {
namespace {

using LoginScriptTest = VsnewsTest;

// The lines of the fenced block that follows the line `marker` in the README.
std::vector<std::string> ReadmeBlock(const std::string& marker) {
  std::ifstream readme(VS_SOURCE_DIR "/README.md");
  std::vector<std::string> lines;
  bool armed = false, inside = false;
  for (std::string line; std::getline(readme, line);) {
    if (inside) {
      if (line == "```") break;
      lines.push_back(line);
    } else if (line == marker) {
      armed = true;
    } else if (armed && line.rfind("```", 0) == 0) {
      inside = true;
    }
  }
  return lines;
}

std::string Replaced(std::string s, const std::string& from, const std::string& to) {
  for (size_t at = 0; (at = s.find(from, at)) != std::string::npos; at += to.size()) s.replace(at, from.size(), to);
  return s;
}

common::NewsItem Item(const std::string& header, uint16_t day, uint16_t month, uint16_t year) {
  common::NewsItem item;
  item.HeaderColour = 14;
  item.LineColour = 9;
  item.TextColour = 7;
  item.Header.Set(header);
  item.Day = day;
  item.Month = month;
  item.Year = year;
  item.Lines[0].Set("About " + header);
  return item;
}

TEST_F(LoginScriptTest, EachCallerGetsTheNewsSinceTheLastCallAndTheDayIsNotedOnlyAfterIt) {
  const std::vector<std::string> lines = ReadmeBlock("<!-- test: login -->");
  ASSERT_FALSE(lines.empty()) << "no login script in the README";
  std::string script;
  for (const std::string& line : lines) script += line + "\n";
  ASSERT_NE(script.find("/bbs/news"), std::string::npos);
  ASSERT_NE(script.find("/usr/local/bin"), std::string::npos);
  const std::string board = (temp_.path() / "board").string();
  std::filesystem::create_directories(board);
  std::filesystem::rename("config.dat", board + "/config.dat");
  script = Replaced(Replaced(script, "/bbs/news", board), "/usr/local/bin", VS_BIN_DIR);
  support::WriteFile("news-since-last-call", script);

  common::NewsTable table;
  table.ItemCount = 4;
  table.Item(1) = Item("Old news", 1, 3, 2024);
  table.Item(2) = Item("Tuesday", 5, 3, 2024);
  table.Item(3) = Item("Thursday", 7, 3, 2024);
  table.Item(4) = Item("Never saved", 0, 0, 0);
  ASSERT_TRUE(common::SaveNewsTable(board + "/vs6.dat", table).ok());
  const auto bulletin = [&](layout::BulletinKind kind, std::vector<int> items) {
    common::AnsiState ansi;
    return layout::BulletinBytes(kind, table, items, config, ansi);
  };
  using K = layout::BulletinKind;
  const std::string none = "No news since your last call.\r\n";

  struct Call {
    std::string what, day;
    std::vector<std::string> args;
    int code;
    std::string out;
    std::string caller, noted;  // the day noted for the caller afterwards ("" none)
  };
  for (const Call& c : std::vector<Call>{
           {"a first call: all the news", "2024-03-06", {"42"}, 0, bulletin(K::Ansi, {1, 2, 3, 4}), "42", "2024-03-06"},
           {"the next day: what was saved since", "2024-03-07", {"42", "asc"}, 0, bulletin(K::Ascii, {3}), "42",
            "2024-03-07"},
           {"later the same day: that day's news again", "2024-03-07", {"42", "avt"}, 0, bulletin(K::Avatar, {3}),
            "42", "2024-03-07"},
           {"the day after: the news of the last call's day again", "2024-03-08", {"42"}, 0,
            bulletin(K::Ansi, {3}), "42", "2024-03-08"},
           {"nothing new", "2024-03-09", {"42"}, 0, none, "42", "2024-03-09"},
           {"another caller's first call", "2024-03-09", {"7", "asc"}, 0, bulletin(K::Ascii, {1, 2, 3, 4}), "7",
            "2024-03-09"},
           {"a format vsnews refuses", "2024-03-10", {"42", "html"}, 2, "", "42", "2024-03-09"},
           {"no caller", "2024-03-10", {""}, 2, "", "42", "2024-03-09"},
           {"a path for a caller", "2024-03-10", {"../42"}, 2, "", "42", "2024-03-09"},
           {"a name with a blank", "2024-03-10", {"4 2"}, 2, "", "4 2", ""},
       }) {
    SCOPED_TRACE(c.what);
    std::string command = support::BareEnvironment() + support::ShellQuote(VS_SOURCE_DIR "/tests/support/fixed_date") +
                          " '" + c.day + " 12:00:00' sh news-since-last-call";
    for (const std::string& a : c.args) command += " " + support::ShellQuote(a);
    EXPECT_EQ(support::RunBash(command + " > out 2> err"), c.code) << support::ReadFile("err");
    EXPECT_TRUE(support::ReadFile("out") == c.out) << support::ReadFile("out");
    const std::filesystem::path noted = board + "/calls/" + c.caller;
    if (c.noted.empty()) {
      EXPECT_FALSE(std::filesystem::exists(noted));
    } else {
      EXPECT_EQ(support::ReadFile(noted), c.noted + "\n");
    }
  }
  EXPECT_FALSE(std::filesystem::exists(temp_.path() / "42"));  // ../42 wrote nowhere

  // A noted day that is no day: the caller gets all the news, and today noted.
  support::WriteFile(board + "/calls/9", "yesterday\n");
  const std::string day = support::ShellQuote(VS_SOURCE_DIR "/tests/support/fixed_date") + " '2024-03-10 12:00:00' ";
  EXPECT_EQ(support::RunBash(support::BareEnvironment() + day + "sh news-since-last-call 9 > out"), 0);
  EXPECT_TRUE(support::ReadFile("out") == bulletin(K::Ansi, {1, 2, 3, 4}));
  EXPECT_EQ(support::ReadFile(board + "/calls/9"), "2024-03-10\n");

  // A board vsnews cannot read: nothing is shown and the last call stays.
  std::filesystem::remove(board + "/config.dat");
  EXPECT_EQ(support::RunBash(support::BareEnvironment() + day + "sh news-since-last-call 42 > out 2> err"), 1);
  EXPECT_EQ(support::ReadFile("out"), "");
  EXPECT_NE(support::ReadFile("err").find("config.dat not found"), std::string::npos) << support::ReadFile("err");
  EXPECT_EQ(support::ReadFile(board + "/calls/42"), "2024-03-09\n");
}

TEST_F(LoginScriptTest, TheManualPageShowsTheSameScript) {
  const std::vector<std::string> lines = ReadmeBlock("<!-- test: login -->");
  ASSERT_GT(lines.size(), 5u);
  const std::vector<std::string> renderers = ManRenderers();
  if (renderers.empty()) GTEST_SKIP() << "neither mandoc nor groff is installed";
  for (const std::string& renderer : renderers) {
    SCOPED_TRACE(renderer);
    // The page names the programs' folder of the install, the README that of
    // `make install`.
    ASSERT_EQ(support::RunBash("sed 's|@VESTAMAR_SCRIPT_PATH@|/usr/local/bin:/usr/bin:/bin|g' '" VS_SOURCE_DIR
                               "/docs/man/vsnews.1' | " +
                               renderer + " 2>&1 | col -bx > page.txt"),
              0);
    std::vector<std::string> page;
    std::istringstream in(support::ReadFile("page.txt"));
    for (std::string line; std::getline(in, line);) page.push_back(line);
    // The script's first line, then each line at the same indent.
    size_t at = 0, indent = 0;
    while (at < page.size() && (indent = page[at].find(lines[0])) == std::string::npos) ++at;
    ASSERT_LT(at, page.size()) << "no " << lines[0] << " in vsnews(1)";
    for (size_t i = 0; i < lines.size(); ++i) {
      ASSERT_LT(at + i, page.size());
      const std::string& line = page[at + i];
      EXPECT_EQ(line.substr(0, indent), std::string(std::min(indent, line.size()), ' ')) << line;
      EXPECT_EQ(line.substr(std::min(indent, line.size())), lines[i]);
    }
  }
}

}  // namespace
}  // namespace scripting::testing
