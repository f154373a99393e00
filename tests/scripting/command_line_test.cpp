// The command line of vsnews as scripts meet it: help that fits a terminal,
// the usage errors (exit 2, nothing touched), an empty item refused, and an
// exit code that tells a stored item from one that was not.
#include <filesystem>

#include "common/board_lock.h"
#include "platform/utf8.h"
#include "scripting/vsnews_args.h"
#include "vsnews_fixture.h"

namespace scripting::testing {
namespace {

using CommandLineTest = VsnewsTest;

const char* const kCommandNames[] = {"list",   "show",   "add",  "edit", "delete",   "move",
                                     "export", "import", "html", "feed", "bulletin", "help"};

TEST_F(CommandLineTest, EveryHelpFitsEightyColumnsAndHelpIsACommandToo) {
  std::vector<std::pair<std::string, Outcome>> helps{{"--help", Vsnews({"--help"})}, {"help", Vsnews({"help"})}};
  for (const char* name : kCommandNames) {
    helps.push_back({std::string(name) + " --help", Vsnews({name, "--help"})});
    helps.push_back({std::string("help ") + name, Vsnews({"help", name})});
  }
  for (const auto& [what, o] : helps) {
    SCOPED_TRACE(what);
    EXPECT_EQ(o.code, 0);
    EXPECT_EQ(o.err, "");
    ASSERT_FALSE(o.out.empty());
    size_t start = 0;
    while (start < o.out.size()) {
      const size_t end = o.out.find('\n', start);
      const std::string line = o.out.substr(start, end - start);
      EXPECT_LE(platform::CountUtf8Characters(line), 80u) << line;
      start = end == std::string::npos ? o.out.size() : end + 1;
    }
  }
  EXPECT_EQ(Vsnews({"help"}).out, Vsnews({"--help"}).out);
  EXPECT_EQ(Vsnews({"help", "add"}).out, Vsnews({"add", "--help"}).out);
  const std::string general = Vsnews({"--help"}).out;
  EXPECT_NE(general.find("[--wait SECONDS]"), std::string::npos) << general;
  for (const char* name : kCommandNames) EXPECT_NE(general.find(std::string("vsnews ") + name), std::string::npos);
  // Neither help nor the version needs a board.
  std::filesystem::remove("config.dat");
  EXPECT_EQ(Vsnews({"-V"}).out, "vsnews (Vestamar for Unix) 6.22\n");
  EXPECT_EQ(Vsnews({"-V"}).out, Vsnews({"--version"}).out);
  EXPECT_EQ(Vsnews({"help", "feed"}).code, 0);
  EXPECT_TRUE(Files().empty());
}

TEST_F(CommandLineTest, AWordThatIsNoNumberIsAUsageErrorAndTouchesNothing) {
  WriteTable(3);
  auto editor = common::BoardLock::TryTake("vs6");  // a usage error is found before the lock is asked for
  ASSERT_TRUE(editor);
  const auto before = Files();
  struct Case {
    std::vector<std::string> args;
    std::string err;
  };
  for (const Case& c : std::vector<Case>{
           {{"show", "abc"}, "vsnews show: \"abc\" is not an item number (see vsnews show --help)\n"},
           {{"show", "-1"}, "vsnews: unknown option -1 (see vsnews --help)\n"},
           {{"delete", "2x"}, "vsnews delete: \"2x\" is not an item number (see vsnews delete --help)\n"},
           {{"move", "1", "last"}, "vsnews move: \"last\" is not an item number (see vsnews move --help)\n"},
           {{"edit", "one", "--header", "x"}, "vsnews edit: \"one\" is not an item number (see vsnews edit --help)\n"},
           {{"add", "--at", "top", "--header", "x"}, "vsnews add: --at top: not a number (see vsnews add --help)\n"},
           {{"html", "--item", "1.5"}, "vsnews html: --item 1.5: not a number (see vsnews html --help)\n"},
           {{"help", "frobnicate"}, "vsnews help: unknown command \"frobnicate\" (see vsnews help --help)\n"},
           {{"feed"},
            "vsnews feed: --url URL is needed: the address of the board's page (vsnews html)\n"
            "vsnews feed: (see vsnews feed --help)\n"},
       }) {
    SCOPED_TRACE(c.args[0] + " " + c.args[1 % c.args.size()]);
    const Outcome o = Vsnews(c.args);
    EXPECT_EQ(o.code, 2);
    EXPECT_EQ(o.err, c.err);
    EXPECT_EQ(o.out, "");
    EXPECT_TRUE(Files() == before);
  }
  // A number the table does not hold is refused input, not a usage error,
  // however many digits it has.
  for (const std::string n : {"0", "4", "0004", "1000", "99999999999999999999"}) {
    const Outcome o = Vsnews({"show", n});
    EXPECT_EQ(o.code, 1) << n;
    EXPECT_EQ(o.err, "vsnews show: no item " + n + " (the table holds 3)\n");
  }
  EXPECT_EQ(Vsnews({"show", "003"}).out, Vsnews({"show", "3"}).out);
}

TEST_F(CommandLineTest, TheTimeWaitedIsSaidInTheRightNumber) {
  struct Case {
    double seconds;
    const char* said;
  };
  for (const Case c : {Case{1, "1 second"}, Case{2, "2 seconds"}, Case{0.5, "0.5 seconds"}, Case{90, "90 seconds"}}) {
    EXPECT_EQ(Seconds(c.seconds), c.said);
  }
  auto editor = common::BoardLock::TryTake("vs6");
  ASSERT_TRUE(editor);
  const Outcome o = Vsnews({"--wait", "0.05", "delete", "1"});
  EXPECT_EQ(o.code, common::kExitBoardBusy);
  EXPECT_NE(o.err.find("nothing was changed (after waiting 0.05 seconds)\n"), std::string::npos) << o.err;
}

// What a failed generator leaves in a pipeline is no item: it is refused, and
// the table and the history stay as they were.
TEST_F(CommandLineTest, AnItemWithNoHeaderAndNoTextIsRefused) {
  WriteTable(1);
  const auto before = Files();
  struct Case {
    std::vector<std::string> args;
    std::string input;
  };
  for (const Case& c : std::vector<Case>{{{"add"}, ""},
                                         {{"add"}, "\n\n  \n"},
                                         {{"add", "-"}, "\r\n"},
                                         {{"add", "--header", ""}, ""},
                                         {{"add", "--header", "   "}, "\n\n"}}) {
    SCOPED_TRACE(c.args.back() + "|" + c.input);
    const Outcome o = Vsnews(c.args, c.input);
    EXPECT_EQ(o.code, 1);
    EXPECT_EQ(o.err, "vsnews add: nothing to add: no header and no text; nothing was changed\n");
    EXPECT_TRUE(Files() == before);
  }
  // A header alone, or text under an empty header, is an item.
  EXPECT_EQ(Vsnews({"add", "--header", "Only a header"}, "").code, 0);
  EXPECT_EQ(Vsnews({"add", "--header", ""}, "some text\n").code, 0);
  EXPECT_EQ(News().size(), 3u);
}

// An item that is stored but whose history record could not be written ends
// with a code of its own: a script that retries on 1 must not post it twice.
TEST_F(CommandLineTest, AStoredItemWhoseHistoryRecordFailedEndsWithItsOwnCode) {
  std::filesystem::create_directory("vs6his.dat");  // no record can be appended there
  Outcome o = Vsnews({"add"}, "Stored\ntext\n");
  EXPECT_EQ(o.code, kStoredWithoutHistory);
  EXPECT_NE(o.code, kRefused);
  EXPECT_EQ(o.err.rfind("vsnews add: item 1 was added, but ", 0), 0u) << o.err;
  ASSERT_EQ(News().size(), 1u);
  EXPECT_EQ(News()[0].Header.str(), "Stored");

  o = Vsnews({"edit", "1", "-"}, "Changed\ntext\n");
  EXPECT_EQ(o.code, kStoredWithoutHistory);
  EXPECT_EQ(o.err.rfind("vsnews edit: item 1 was changed, but ", 0), 0u) << o.err;
  EXPECT_EQ(News()[0].Header.str(), "Changed");
  // Only a text save makes a history record: a header alone ends as done.
  EXPECT_EQ(Vsnews({"edit", "1", "--header", "Renamed"}).code, 0);
}

}  // namespace
}  // namespace scripting::testing
