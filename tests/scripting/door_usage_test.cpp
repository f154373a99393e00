// vsnews door in-process: a command line that cannot name one caller or a
// sane wait is a usage error before anything is shown or recorded; and the
// door over plain streams (a board's pipe) answers Return, Q and the end of
// the input as it does on a terminal.
#include <filesystem>

#include "layout/bulletin_file.h"
#include "platform/message_lines.h"
#include "vsnews_fixture.h"

namespace scripting::testing {
namespace {

using DoorUsageTest = VsnewsTest;

TEST_F(DoorUsageTest, AnythingButOneCallerAndSaneValuesIsAUsageError) {
  WriteTable(2);
  struct Case {
    std::vector<std::string> args;
    std::string err;
  };
  // Each message as the programs' messages go: in lines of 80 columns.
  const auto usage = [](const std::string& why) {
    return platform::MessageText("vsnews door: ", why, " (see vsnews door --help)");
  };
  for (const Case& c : std::vector<Case>{
           {{}, usage("the caller is needed: --dropfile FILE or --caller NAME")},
           {{"--caller", "Joe", "--dropfile", "DOOR32.SYS"},
            usage("--dropfile and --caller both name the caller: give one of them")},
           {{"--caller", ""}, usage("--caller needs a name")},
           {{"--caller", "Joe", "--format", "ansi"}, usage("--format ansi: not a format (ans, avt or asc)")},
           {{"--caller", "Joe", "--charset", "latin1"},
            usage("--charset latin1: not a character set (cp437 or utf-8)")},
           {{"--caller", "Joe", "--idle", "0"}, usage("--idle needs a number of seconds from 1 to 86400, not \"0\"")},
           {{"--caller", "Joe", "--idle", "1e9"},
            usage("--idle needs a number of seconds from 1 to 86400, not \"1e9\"")},
           {{"--caller", "Joe", "--idle", "soon"},
            usage("--idle needs a number of seconds from 1 to 86400, not \"soon\"")},
           {{"--caller", "Joe", "--since", "2025-01-01"}, usage("--since has no meaning here")},
       }) {
    std::vector<std::string> args = {"door"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const Outcome o = Vsnews(args, "\r\r");
    EXPECT_EQ(o.code, kUsage);
    EXPECT_EQ(o.out, "");
    EXPECT_EQ(o.err, c.err);
  }
  EXPECT_FALSE(std::filesystem::exists("vsnews-calls.dat"));
  // An --if-none line that no item could hold is refused as such.
  const Outcome o = Vsnews({"door", "--caller", "Joe", "--if-none", "tab\there"}, "\r\r");
  EXPECT_EQ(o.code, kRefused);
  EXPECT_FALSE(std::filesystem::exists("vsnews-calls.dat"));
}

TEST_F(DoorUsageTest, OverStreamsTheDoorAnswersAsOnATerminal) {
  WriteTable(3);
  common::NewsTable table;
  common::LoadNewsTable("vs6.dat", table);
  common::AnsiState ansi;
  const std::vector<int> all = {1, 2, 3};
  const std::string file = layout::BulletinBytes(layout::BulletinKind::Ascii, table, all, config, ansi);
  std::vector<std::string> pages;
  size_t from = 0;
  for (size_t at; (at = file.find("\x01\r\n", from)) != std::string::npos; from = at + 3)
    pages.push_back(file.substr(from, at - from));
  ASSERT_EQ(pages.size(), 3u);
  struct Case {
    std::string keys;
    size_t shown;
  };
  for (const Case& c : std::vector<Case>{{"\r\n\r\n\r\n", 3}, {"\r", 2}, {"\rq\r", 2}, {"", 1}, {"x\x1bOQ\r\n", 2}}) {
    SCOPED_TRACE(c.keys);
    std::filesystem::remove("vsnews-calls.dat");
    const Outcome o = Vsnews({"door", "--caller", "Joe", "--format", "asc"}, c.keys);
    EXPECT_EQ(o.code, 0) << o.err;
    std::string want;
    for (size_t k = 0; k < c.shown; ++k) want += pages[k];
    EXPECT_EQ(o.out, want);
    EXPECT_TRUE(std::filesystem::exists("vsnews-calls.dat"));
  }
}

}  // namespace
}  // namespace scripting::testing
