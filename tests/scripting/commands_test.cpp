// Each vsnews command on its main path, in-process: what it prints and what
// vs6.dat and vs6his.dat hold afterwards.
#include <algorithm>
#include <string>
#include <vector>

#include "common/board_lock.h"
#include "scripting/json_table.h"
#include "support/message_body.h"
#include "vsnews_fixture.h"

namespace scripting::testing {
namespace {

using CommandsTest = VsnewsTest;

// The first input line becomes the header and the rest the text. A blank line between text lines
// keeps its place with length 0, so the indented line lands in Lines[2]; the two blank lines at
// the end of the input leave nothing but zero lengths in Lines[3] to Lines[17].
TEST_F(CommandsTest, AddStoresTheItemAsTheEditorDoesAndRecordsItInTheHistory) {
  const Outcome o = Vsnews({"add"}, "New files this week\nFILES.ZIP  the files\n\n  indented ä\n\n\n");
  ASSERT_EQ(o.code, 0) << o.err;
  EXPECT_EQ(o.out, "");
  EXPECT_EQ(o.err, "");
  const auto items = News();
  ASSERT_EQ(items.size(), 1u);
  const common::NewsItem& item = items[0];
  EXPECT_EQ(item.Header.str(), "New files this week");
  EXPECT_EQ(item.Lines[0].str(), Padded("FILES.ZIP  the files"));
  EXPECT_EQ(item.Lines[1].length, 0);
  EXPECT_EQ(item.Lines[2].str(), Padded("  indented \x84"));  // ä is 84h in code page 437
  for (size_t i = 3; i < 18; ++i) EXPECT_EQ(item.Lines[i].length, 0) << i;
  // The input names no date: the item is stamped with the day of the save, so these constants hold
  // as long as the command sees 7 March 2024 as today.
  EXPECT_EQ(item.Day, 7);
  EXPECT_EQ(item.Month, 3);
  EXPECT_EQ(item.Year, 2024);
  // A first item: yellow header, light grey lines and text on black.
  EXPECT_EQ(item.HeaderColour, 14);
  EXPECT_EQ(item.LineColour, 7);
  EXPECT_EQ(item.TextColour, 7);
  EXPECT_EQ(item.BackColour, 0);
  const auto history = History();
  ASSERT_EQ(history.size(), 1u);
  // The history record takes the item's header as its event and carries the same day.
  EXPECT_EQ(history[0].Event.str(), "New files this week");
  EXPECT_EQ(history[0].Day, 7);
  EXPECT_EQ(history[0].Year, 2024);
}

TEST_F(CommandsTest, AddWithHeaderColoursAtAndJustification) {
  WriteTable(2);
  // Both fields are set before WriteConfig, so that the board's configuration on disk has them
  // when the command runs.
  config.Justification = 2;
  config.HistoryOn = 0;
  WriteConfig();
  // Because --header is given, the first line of the input is text and not a header. The four
  // colours go to header, lines, text and background in that order.
  const Outcome o = Vsnews({"add", "--header", "Newest", "--colours", "11,9,15,1", "--at", "1", "-"}, "centred\n");
  ASSERT_EQ(o.code, 0) << o.err;
  auto items = News();
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(items[0].Header.str(), "Newest");
  // A line holds 76 characters and "centred" has 7, so 69 are left over; half of that, rounded
  // down, gives the 34 spaces in front.
  EXPECT_EQ(items[0].Lines[0].str(), std::string(34, ' ') + "centred");
  EXPECT_EQ(items[0].HeaderColour, 11);
  EXPECT_EQ(items[0].LineColour, 9);
  EXPECT_EQ(items[0].TextColour, 15);
  EXPECT_EQ(items[0].BackColour, 1);
  EXPECT_EQ(items[1], SampleItem(1, false));
  EXPECT_EQ(items[2], SampleItem(2, false));
  EXPECT_FALSE(std::filesystem::exists("vs6his.dat"));  // the history option is off

  // Without --colours an inserted item takes the colours of the one before it.
  ASSERT_EQ(Vsnews({"add", "--at", "3", "--header", "Between"}, "").code, 0);
  // The table was Newest, Item 1, Item 2, so position 3 falls between the two sample items. The
  // new item must take the colours of Item 1 (1,4,8,1), which differ both from Newest at the top
  // (11,9,15,1) and from Item 2 behind it (2,5,9,2).
  items = News();
  ASSERT_EQ(items.size(), 4u);
  EXPECT_EQ(items[2].Header.str(), "Between");
  EXPECT_EQ(items[2].HeaderColour, items[1].HeaderColour);
  EXPECT_EQ(items[2].BackColour, items[1].BackColour);
  EXPECT_EQ(items[3], SampleItem(2, false));
}

TEST_F(CommandsTest, AddWrapsLongLinesAtSpacesWhenAsked) {
  const std::string words = "one two three four five six seven eight nine ten eleven twelve thirteen fourteen";
  // Guards the sample itself: a text of 76 characters or fewer would fit on one line and the test
  // would prove nothing about wrapping.
  ASSERT_GT(words.size(), 76u);
  const Outcome o = Vsnews({"add", "--wrap", "--header", "Wrapped"}, words + "\n");
  ASSERT_EQ(o.code, 0) << o.err;
  const auto items = News();
  ASSERT_EQ(items.size(), 1u);
  // The words up to "thirteen" take 71 characters; a space and "fourteen" would make 80, over the
  // 76 of a line, so the break comes at that space and the space itself is dropped.
  EXPECT_EQ(items[0].Lines[0].str(), Padded("one two three four five six seven eight nine ten eleven twelve thirteen"));
  EXPECT_EQ(items[0].Lines[1].str(), Padded("fourteen"));
}

TEST_F(CommandsTest, ListAndShowInTextAndJson) {
  WriteTable(2);
  Outcome o = Vsnews({"list"});
  ASSERT_EQ(o.code, 0) << o.err;
  // Columns are the item number, the date as year-month-day, the four colours (header, lines,
  // text, background) and the header.
  EXPECT_EQ(o.out, " 1  1995-02-02  1,4,8,1  Item 1\n 2  1995-03-03  2,5,9,2  Item 2\n");

  o = Vsnews({"list", "--json"});
  ASSERT_EQ(o.code, 0);
  const Json list = Json::parse(o.out);
  ASSERT_EQ(list.size(), 2u);
  // The JSON array counts from 0 but "number" from 1, as the commands do, so a script can pass it
  // straight to show or delete.
  EXPECT_EQ(list[1]["number"], 2);
  EXPECT_EQ(list[1]["header"], "Item 2");
  EXPECT_EQ(list[1]["colours"]["text"], 9);
  EXPECT_EQ(list[1]["date"]["year"], 1995);

  o = Vsnews({"show", "2"});
  ASSERT_EQ(o.code, 0);
  // The header comes first, then the text up to its last line that holds something: the blank
  // second line stays, the unused lines after the third are left out. The JSON form below stops at
  // the same point with 3 lines, whereas export gives all 18.
  EXPECT_EQ(o.out, "Item 2\ntext of item 2\n\n" + std::string(76, 'c') + "\n");

  o = Vsnews({"show", "2", "--json"});
  const Json shown = Json::parse(o.out);
  ASSERT_EQ(shown["lines"].size(), 3u);
  EXPECT_EQ(shown["lines"][0], "text of item 2");

  o = Vsnews({"show", "3"});
  EXPECT_EQ(o.code, 1);
  EXPECT_EQ(o.err, "vsnews show: no item 3 (the table holds 2)\n");
}

// The first line shown is the header, which is also how add reads its input, so the output of show
// can be piped back. The box-drawing character has to survive the way from UTF-8 to the board's
// code page and back. Colours and date are not part of this form and are not compared.
TEST_F(CommandsTest, ShowGivesTextThatAddTakesBack) {
  ASSERT_EQ(Vsnews({"add"}, "Round trip\nline one\n   line two \xE2\x95\x90\n").code, 0);
  const Outcome shown = Vsnews({"show", "1"});
  EXPECT_EQ(shown.out, "Round trip\nline one\n   line two \xE2\x95\x90\n");
  ASSERT_EQ(Vsnews({"add"}, shown.out).code, 0);
  const auto items = News();
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[1].Lines, items[0].Lines);
  EXPECT_EQ(items[1].Header, items[0].Header);
}

TEST_F(CommandsTest, EditReplacesTheTextOrOnlyTheHeaderAndColours) {
  WriteTable(3);
  Outcome o = Vsnews({"edit", "2", "--colours", "1,2,3,4", "--header", "Renamed"});
  ASSERT_EQ(o.code, 0) << o.err;
  auto items = News();
  common::NewsItem expected = SampleItem(2, false);
  expected.Header.Set("Renamed");
  expected.HeaderColour = 1;
  expected.LineColour = 2;
  expected.TextColour = 3;
  expected.BackColour = 4;
  // A change of header and colours alone leaves the date as it was and writes no history record;
  // the edit with new text further down does both.
  EXPECT_EQ(items[1], expected);  // date and text as they were: no save of the text
  EXPECT_FALSE(std::filesystem::exists("vs6his.dat"));

  o = Vsnews({"edit", "2", "-"}, "New header\nnew text\n");
  ASSERT_EQ(o.code, 0) << o.err;
  items = News();
  EXPECT_EQ(items[1].Header.str(), "New header");
  EXPECT_EQ(items[1].Lines[0].str(), Padded("new text"));
  // The old third line was 76 characters long. The new text has one line, so a length of 0 here
  // shows that the text is replaced as a whole and not merged line by line.
  EXPECT_EQ(items[1].Lines[2].length, 0);
  EXPECT_EQ(items[1].Day, 7);
  // The colours set by the first edit stay, since this one gave none.
  EXPECT_EQ(items[1].HeaderColour, 1);
  EXPECT_EQ(items[0], SampleItem(1, false));
  EXPECT_EQ(items[2], SampleItem(3, false));
  // One record after two edits: the one that saved text.
  ASSERT_EQ(History().size(), 1u);
  EXPECT_EQ(History()[0].Event.str(), "New header");

  // --header with new text keeps the text's first line as text.
  ASSERT_EQ(Vsnews({"edit", "1", "--header", "Kept", "-"}, "first line\n").code, 0);
  EXPECT_EQ(News()[0].Header.str(), "Kept");
  EXPECT_EQ(News()[0].Lines[0].str(), Padded("first line"));
}

TEST_F(CommandsTest, DeleteClosesTheGap) {
  // The table is written with stray bytes behind its values, so comparing raw files shows that the
  // remaining records are moved whole and not encoded anew.
  const std::string before = WriteTable(4, true);
  ASSERT_EQ(Vsnews({"delete", "2"}).code, 0);
  const std::string after = support::ReadFile("vs6.dat");
  constexpr size_t k = common::NewsItem::kSize;
  EXPECT_TRUE(after == before.substr(0, k) + before.substr(2 * k));
  ASSERT_EQ(Vsnews({"delete", "3"}).code, 0);
  // After the first delete the file holds the original records 1, 3 and 4, so number 3 is now the
  // original 4. What remains is 1 and 3, and the file is two records long.
  EXPECT_TRUE(support::ReadFile("vs6.dat") == before.substr(0, k) + before.substr(2 * k, k));
}

TEST_F(CommandsTest, MoveReordersAndKeepsEveryOtherByte) {
  const std::string before = WriteTable(5, true);
  constexpr size_t k = common::NewsItem::kSize;
  // Cuts out the original record n, counted from 1 like the item numbers, so that each expected
  // file can be pieced together from the bytes before the move.
  auto record = [&](int n) { return before.substr(static_cast<size_t>(n - 1) * k, k); };
  struct Case {
    std::string from, to;
    std::vector<int> order;
  };
  // The second number is the place the item has afterwards, in the table as it then stands: moving
  // 1 to 4 gives 2, 3, 4, 1, 5. Moving an item onto itself succeeds and changes nothing.
  for (const Case& c : {Case{"5", "1", {5, 1, 2, 3, 4}}, Case{"1", "4", {2, 3, 4, 1, 5}},
                        Case{"3", "3", {1, 2, 3, 4, 5}}, Case{"2", "5", {1, 3, 4, 5, 2}}}) {
    SCOPED_TRACE(c.from + " to " + c.to);
    support::WriteFile("vs6.dat", before);
    const Outcome o = Vsnews({"move", c.from, c.to});
    ASSERT_EQ(o.code, 0) << o.err;
    std::string expected;
    for (int n : c.order) expected += record(n);
    EXPECT_TRUE(support::ReadFile("vs6.dat") == expected);
  }
  support::WriteFile("vs6.dat", before);
  // Positions run from 1 to the number of items. A source past the end and a target of 0 are both
  // refused with code 1, and the file stays as it was.
  EXPECT_EQ(Vsnews({"move", "6", "1"}).code, 1);
  EXPECT_EQ(Vsnews({"move", "1", "0"}).code, 1);
  EXPECT_TRUE(support::ReadFile("vs6.dat") == before);
}

TEST_F(CommandsTest, ExportThenImportGivesTheDatabaseBackByteForByte) {
  struct Case {
    const char* what;
    int items;
    bool dirty;
  };
  for (const Case c : {Case{"no item", 0, false}, Case{"one item", 1, false}, Case{"a full table", 30, false},
                       Case{"a full table with bytes behind the values", 30, true}}) {
    SCOPED_TRACE(c.what);
    std::string before = WriteTable(c.items, c.dirty);
    if (c.items == 30) {
      // Every code page 437 byte somewhere in the text, the control codes and
      // 0 included, and a damaged length above the capacity.
      for (int b = 0; b < 256; ++b)
        before[83 + 4 * 77 + 1 + static_cast<size_t>(b % 76) + 1469 * static_cast<size_t>(b / 76)] =
            static_cast<char>(b);
      // Sets the length byte of those four lines to the full 76, so that the values just written
      // count as text and not as leftovers behind it.
      for (size_t n = 0; n < 4; ++n) before[n * 1469 + 83 + 4 * 77] = 76;
      before[7 * 1469 + 4] = static_cast<char>(200);
      support::WriteFile("vs6.dat", before);
    }
    const Outcome exported = Vsnews({"export"});
    ASSERT_EQ(exported.code, 0) << exported.err;
    EXPECT_EQ(Json::parse(exported.out)["items"].size(), static_cast<size_t>(c.items));
    // The database is overwritten with three records of junk before the import. A later match with
    // the original can then come only from the import, and the refused import can be seen to have
    // left the junk alone.
    support::WriteFile("vs6.dat", std::string(3 * 1469, 'x'));
    support::WriteFile("export.json", exported.out);
    // The full table holds control codes: they come back only when asked for.
    std::vector<std::string> import = {"import", "export.json"};
    if (c.items == 30) {
      const Outcome refused = Vsnews(import);
      EXPECT_EQ(refused.code, 1);
      EXPECT_NE(support::MessageBody(refused.err).find("cannot be stored (--keep-control-codes stores it)"),
                std::string::npos)
          << refused.err;
      EXPECT_TRUE(support::ReadFile("vs6.dat") == std::string(3 * 1469, 'x'));
      import.insert(import.begin() + 1, "--keep-control-codes");
    }
    const Outcome imported = Vsnews(import);
    ASSERT_EQ(imported.code, 0) << imported.err;
    EXPECT_TRUE(support::ReadFile("vs6.dat") == before);
    // From standard input as well.
    support::WriteFile("vs6.dat", "");
    import.back() = "-";
    // The "-" has taken the place of the file name, which is still the last argument because
    // --keep-control-codes was inserted in front of it.
    ASSERT_EQ(Vsnews(import, exported.out).code, 0);
    EXPECT_TRUE(support::ReadFile("vs6.dat") == before);
  }
}

TEST_F(CommandsTest, ExportShowsTheStoredBytesOnlyWhereTheTextCannotGiveThemBack) {
  WriteTable(2, true);
  const Json doc = Json::parse(Vsnews({"export", "--json"}).out);
  EXPECT_EQ(doc["format"], "vestamar-news");
  EXPECT_EQ(doc["version"], 1);
  const Json& item = doc["items"][0];
  EXPECT_EQ(item["lines"].size(), 18u);
  // The spare field has a key of its own, so its value comes back on import without a raw copy
  // under "stored".
  EXPECT_EQ(item["spare"], 257);
  ASSERT_TRUE(item.contains("stored"));
  EXPECT_TRUE(item["stored"].contains("header"));
  EXPECT_TRUE(item["stored"].contains("line 6"));
  // Exactly two entries: the fields whose text accounts for every stored byte get no raw copy,
  // even in a table written with stray bytes.
  EXPECT_EQ(item["stored"].size(), 2u);
  WriteTable(2, false);
  EXPECT_FALSE(Json::parse(Vsnews({"export"}).out)["items"][0].contains("stored"));
}

TEST_F(CommandsTest, WritesWaitForTheBoardLockOrEndWithTheBusyCode) {
  const std::string before = WriteTable(1);
  // The test itself holds the lock, so the commands, run in this same process, must still find it
  // taken, and the process number in their message is the test's own.
  auto editor = common::BoardLock::TryTake("vs6");
  ASSERT_TRUE(editor);
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{{"add", "--header", "x"},
                                                                                    {"edit", "1", "--header", "y"},
                                                                                    {"delete", "1"},
                                                                                    {"move", "1", "1"},
                                                                                    {"import", "-"}}) {
    SCOPED_TRACE(args[0]);
    // Every command gets this valid, empty export as input, so that import has no other reason to
    // fail than the lock. Had it gone through, it would have emptied the table.
    const Outcome o = Vsnews(args, "{\"format\":\"vestamar-news\",\"version\":1,\"items\":[]}");
    EXPECT_EQ(o.code, common::kExitBoardBusy);
    const std::string named = "vsnews " + args[0] + ": ";
    EXPECT_EQ(o.err, named + "the board is held by process " + std::to_string(getpid()) +
                         " (vs6), an editor or a write;\n" + named +
                         "nothing was changed (--wait SECONDS waits for it)\n");
  }
  EXPECT_TRUE(support::ReadFile("vs6.dat") == before);
  // Reading needs no lock.
  EXPECT_EQ(Vsnews({"list"}).code, 0);
  EXPECT_EQ(Vsnews({"export"}).code, 0);

  // --wait: the editor lets go in the meantime.
  std::thread editorEnds([&] {
    // The lock is still held when the command below starts, and is released well within its 5
    // seconds of waiting.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    editor.reset();
  });
  const Outcome waited = Vsnews({"--wait", "5", "add", "--header", "After the editor"}, "");
  // The thread uses editor by reference and must be joined before the test can leave: destroying a
  // std::thread that is still joinable ends the whole program.
  editorEnds.join();
  EXPECT_EQ(waited.code, 0) << waited.err;
  // The sample item and the one just added: the refused writes above left nothing behind.
  EXPECT_EQ(News().size(), 2u);
}

TEST_F(CommandsTest, HelpVersionAndUsageErrors) {
  Outcome o = Vsnews({"--help"});
  EXPECT_EQ(o.code, 0);
  for (const char* command : {"list", "show", "add", "edit", "delete", "move", "export", "import", "html"}) {
    EXPECT_NE(o.out.find(std::string("vsnews ") + command), std::string::npos) << command;
    const Outcome help = Vsnews({command, "--help"});
    EXPECT_EQ(help.code, 0);
    // rfind with position 0 can match at the very start only, so this checks that the help begins
    // with the usage line.
    EXPECT_EQ(help.out.rfind(std::string("Usage: vsnews ") + command, 0), 0u) << help.out;
  }
  o = Vsnews({"--version"});
  EXPECT_EQ(o.code, 0);
  EXPECT_EQ(o.out, "vsnews (Vestamar for Unix) 6.22\n");

  struct Case {
    std::vector<std::string> args;
    std::string err;
  };
  // An error in the command line as a whole is reported by "vsnews:" and points to the general
  // help; one that concerns a known command names it and points to that command's help. So
  // --bogus, unknown everywhere, is a general error even after list, while --wrap, an option of
  // add, is an error of list.
  for (const Case& c : std::vector<Case>{
           {{}, "vsnews: a command is needed (see vsnews --help)\n"},
           {{"frobnicate"}, "vsnews: unknown command \"frobnicate\" (see vsnews --help)\n"},
           {{"list", "--bogus"}, "vsnews: unknown option --bogus (see vsnews --help)\n"},
           {{"list", "--wrap"}, "vsnews list: --wrap has no meaning here (see vsnews list --help)\n"},
           {{"show"}, "vsnews show: too few arguments (see vsnews show --help)\n"},
           {{"move", "1", "2", "3"}, "vsnews move: too many arguments (see vsnews move --help)\n"},
           {{"add", "--header"}, "vsnews: --header needs a value (see vsnews --help)\n"},
           {{"--wait", "soon", "list"},
            "vsnews: --wait needs a number of seconds from 0 to 86400, not \"soon\"\nvsnews: (see vsnews --help)\n"},
           {{"edit", "1"},
            "vsnews edit: nothing to change: give FILE (or -), --header or --colours\n"
            "vsnews edit: (see vsnews edit --help)\n"}}) {
    SCOPED_TRACE(c.err);
    const Outcome u = Vsnews(c.args);
    EXPECT_EQ(u.code, 2);
    EXPECT_EQ(u.err, c.err);
    EXPECT_EQ(u.out, "");
  }
  // On a terminal, add without FILE does not sit waiting for typed text.
  o = Vsnews({"add"}, "", true);
  // The third argument of Vsnews stands for an input that is a terminal. The command ends as a
  // usage error before a database is created.
  EXPECT_EQ(o.code, 2);
  EXPECT_FALSE(std::filesystem::exists("vs6.dat"));
}

TEST_F(CommandsTest, AnotherFolderAndAnotherDatabase) {
  std::filesystem::create_directory("board");
  std::filesystem::rename("config.dat", "board/CONFIG.DAT");
  support::WriteFile("board/OTHER.DAT", "");
  const Outcome o = Vsnews({"-C", "board", "--database", "other.dat", "add", "--header", "Elsewhere"}, "");
  // Names are matched without regard to case: "other.dat" finds the empty OTHER.DAT, which grows
  // to one record. The configuration now exists only in the board folder, so -C has to take effect
  // before it is read.
  ASSERT_EQ(o.code, 0) << o.err;
  // -C moved this process; the fixture brings it back afterwards.
  EXPECT_EQ(support::ReadFile("OTHER.DAT").size(), common::NewsItem::kSize);
  EXPECT_FALSE(std::filesystem::exists("vs6.dat"));
}

}  // namespace
}  // namespace scripting::testing
