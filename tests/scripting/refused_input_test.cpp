// Input that vsnews refuses: each case names the fault (and where it is), ends
// with exit code 1, and leaves every file of the board as it was.
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "scripting/json_table.h"
#include "support/file_size_limit.h"
#include "vsnews_fixture.h"

namespace scripting::testing {
namespace {

using RefusedInputTest = VsnewsTest;

std::string Lines(int count, const std::string& text = "line") {
  std::string s;
  for (int i = 1; i <= count; ++i) s += text + " " + std::to_string(i) + "\n";
  return s;
}

// A valid export document of one item, with `edit` applied to its item.
std::string Document(const std::function<void(Json&)>& edit) {
  // The values here must all be acceptable, because a case breaks one or more of them and expects
  // the messages for just those.
  Json item{{"number", 1},
            {"header", "Fine"},
            {"date", {{"day", 7}, {"month", 3}, {"year", 2024}}},
            {"colours", {{"header", 14}, {"line", 7}, {"text", 7}, {"background", 0}}},
            {"spare", 0},
            {"lines", Json::array({"text"})}};
  // Json::array states outright that a list is meant; with plain braces the library decides for
  // itself what a nested value becomes.
  Json doc{{"format", "vestamar-news"}, {"version", 1}, {"items", Json::array({item})}};
  // The callback gets the whole document, not the item alone: cases reach the item as
  // d["items"][0], and one changes the format and version beside it. It runs last, so nothing
  // overwrites its changes.
  edit(doc);
  return doc.dump();
}

// Runs a table of bad inputs against one board. The board is set up once and not restored between
// cases, so a case that changed a file would also fail the comparison in the cases after it.
TEST_F(RefusedInputTest, EveryFaultIsNamedAndNothingChanges) {
  // The expected messages depend on these two items: item 3 does not exist, and --at accepts 1 to
  // 3, where 3 means after the last item.
  WriteTable(2);
  // A history file that is already there lets the comparison of files catch an entry added, or the
  // file rewritten, by a refused command.
  support::WriteFile("vs6his.dat", std::string(77, 'h'));
  const std::string fullTable = [] {
    Json doc{{"format", "vestamar-news"}, {"version", 1}, {"items", Json::array()}};
    return doc.dump();
  }();

  struct Case {
    std::string what;
    std::vector<std::string> args;
    // Passed as standard input. It stays empty where the fault lies in the arguments or in a named
    // file.
    std::string input;
    std::vector<std::string> errors;  // each line of stderr contains its text, in order
  };
  // One character more than the 76 a text line holds, so the cases test the limit itself.
  const std::string longLine(77, 'x');
  // clang-format off
  const std::vector<Case> cases = {
      {"a header too long", {"add"}, std::string(71, 'H') + "\ntext\n",
       {"vsnews add: line 1: the header is 71 characters long; a header holds at most 70"}},
      {"a --header too long", {"add", "--header", std::string(75, 'H')}, "",
       {"vsnews add: --header: 75 characters; a header holds at most 70"}},
      {"a text line too long", {"add"}, "Header\nshort\n" + longLine + "\n",
       {"vsnews add: line 3: 77 characters; a text line holds at most 76 (--wrap wraps the words)"}},
      {"too many lines", {"add"}, "Header\n" + Lines(19), {"vsnews add: line 20: the text goes beyond the 18 lines"}},
      {"too many lines after wrapping", {"add", "--wrap", "--header", "H"}, Lines(17) + std::string(100, 'w') + "\n",
       {"line 18: the text goes beyond the 18 lines that an item holds (after wrapping)"}},
      {"a character outside code page 437", {"add"}, "Price\nten \xE2\x82\xAC today\n",
       {"vsnews add: line 2, column 5: \"\xE2\x82\xAC\" (U+20AC) is not a character of code page 437"}},
      {"a control code glyph", {"add"}, "Smile \xE2\x98\xBA\n",
       {"vsnews add: line 1, column 7: \"\xE2\x98\xBA\" (U+263A) stands for code 1 of code page 437"}},
      {"a tab", {"add"}, "Header\na\tb\n", {"vsnews add: line 2, column 2: a tab (U+0009)"}},
      {"broken UTF-8", {"add"}, "Header\nab\xC3(\n", {"vsnews add: line 2, column 3: not valid UTF-8"}},
      {"several faults at once", {"add"}, "Header\n" + longLine + "\n\xE2\x82\xAC\n",
       {"line 2: 77 characters", "line 3, column 1:"}},
      {"a colour out of range", {"add", "--colours", "16,7,7,0", "--header", "x"}, "",
       {"vsnews add: --colours 16,7,7,0: the header colour 16 is out of range (0 to 15)"}},
      {"a background out of range", {"edit", "1", "--colours", "14,7,7,8"}, "",
       {"vsnews edit: --colours 14,7,7,8: the background colour 8 is out of range (0 to 7)"}},
      {"colours that are no numbers", {"edit", "1", "--colours", "yellow"}, "",
       {"vsnews edit: --colours yellow: \"yellow\" is not a colour number"}},
      {"three colours", {"edit", "1", "--colours", "1,2,3"}, "",
       {"vsnews edit: --colours 1,2,3: four numbers are needed: header,line,text,background"}},
      {"--at beyond the end", {"add", "--at", "4", "--header", "x"}, "",
       {"vsnews add: --at 4: a number from 1 to 3 is needed"}},
      {"no such item", {"edit", "3", "--header", "x"}, "", {"vsnews edit: no item 3 (the table holds 2)"}},
      {"no such item to delete", {"delete", "0"}, "", {"vsnews delete: no item 0 (the table holds 2)"}},
      {"a missing file", {"add", "no-such-file"}, "", {"vsnews add: cannot read no-such-file: No such file or directory"}},
      {"a folder as the file", {"import", "."}, "", {"vsnews import: cannot read .: it is a folder"}},
      {"broken JSON", {"import", "-"}, "{\"format\": \"vestamar-news\", \"version\": 1, \"items\": [}",
       {"vsnews import: the JSON is broken: parse error at line 1, column 53: syntax error", "nothing was written"}},
      {"truncated JSON", {"import", "-"}, Document([](Json&) {}).substr(0, 80),
       {"vsnews import: the JSON is broken: parse error at line 1, column 81", "nothing was written"}},
      {"not an export", {"import", "-"}, "[1, 2]", {"vsnews import: the document: an object is needed, found a list"}},
      {"another format and version", {"import", "-"},
       Document([](Json& d) {
         // Two faults in one document: both must be reported in the same run, so the reader may
         // not stop at the wrong format.
         d["format"] = "something-else";
         d["version"] = 2;
       }),
       {"format: \"vestamar-news\" is needed, found \"something-else\"", "version: 2 is not a version this vsnews reads (1)"}},
      {"a field of the wrong type", {"import", "-"},
       Document([](Json& d) { d["items"][0]["colours"]["text"] = "7"; }),
       {"vsnews import: item 1 colours.text: a whole number is needed, found a string", "nothing was written"}},
      {"a header that is a number", {"import", "-"}, Document([](Json& d) { d["items"][0]["header"] = 42; }),
       {"vsnews import: item 1 header: a string is needed, found a number"}},
      {"every bad field named", {"import", "-"},
       Document([](Json& d) {
         // The order of these edits is not the order of the messages. Those are expected with the
         // unknown and missing fields first, then the colours, the date and the lines.
         Json& item = d["items"][0];
         item["colours"]["background"] = 9;
         // Day 30 and month 2 would each pass a range check of their own; only together with the
         // year do they fail, as February 2024 has 29 days.
         item["date"]["day"] = 30;
         item["date"]["month"] = 2;
         item["lines"][0] = std::string(77, 'l');
         item["extra"] = true;
         item.erase("header");
       }),
       {"item 1: unknown field \"extra\"", "item 1: the field \"header\" is missing",
        "item 1 colours.background: 9 is out of range (0 to 7)", "item 1 date: 30/2/2024 is not a date",
        "item 1 line 1: 77 characters; it holds at most 76", "nothing was written"}},
      {"a character outside code page 437 in an import", {"import", "-"},
       Document([](Json& d) { d["items"][0]["lines"][0] = "a \xE2\x82\xAC"; }),
       {"vsnews import: item 1 line 1, column 3: \"\xE2\x82\xAC\" (U+20AC) is not a character of code page 437"}},
      {"31 items in an import", {"import", "-"},
       [] {
         Json doc = Json::parse(Document([](Json&) {}));
         // This must be a copy and not a reference, because the list it comes from is emptied two
         // lines further down.
         Json item = doc["items"][0];
         // Without this all the copies would claim to be number 1, and the case is about their
         // count alone.
         item.erase("number");
         doc["items"] = Json::array();
         // 31 is the first count beyond the 30 that the table holds.
         for (int i = 0; i < 31; ++i) doc["items"].push_back(item);
         return doc.dump();
       }(),
       {"vsnews import: items: 31 items; the table holds at most 30"}},
      {"stored bytes that disagree with the text", {"import", "-"},
       Document([](Json& d) { d["items"][0]["stored"] = {{"line 1", "04" + std::string(152, '0')}}; }),
       {"item 1 stored.line 1: the stored bytes hold another text than the field itself"}},
  };
  // clang-format on
  const auto before = Files();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Outcome o = Vsnews(c.args, c.input);
    EXPECT_EQ(o.code, 1);
    // A refused command must leave standard output empty, so that a script that redirects it does
    // not take part of a result for the whole.
    EXPECT_EQ(o.out, "");
    size_t at = 0;
    for (const std::string& e : c.errors) {
      // The search starts where the previous text was found, which checks the order of the
      // messages. FindSaid also matches a phrase that was broken over two lines of stderr.
      const size_t found = FindSaid(o.err, e, at);
      EXPECT_NE(found, std::string::npos) << "\"" << e << "\" not in:\n" << o.err;
      // Moves to the start of the match, not past it, so two expected texts may share a line.
      // After a miss the old position stays: with npos the rest to search would be empty and the
      // later texts would fail too.
      if (found != std::string::npos) at = found;
    }
    // Compares names as well as bytes, so a file left behind or removed counts as a change.
    // EXPECT_TRUE keeps the binary contents out of the failure output.
    EXPECT_TRUE(Files() == before);
  }
}

TEST_F(RefusedInputTest, TheThirtyFirstItemIsRefused) {
  // WriteTable returns the bytes it wrote, which serve below as the expected contents.
  const std::string before = WriteTable(30);
  const Outcome o = Vsnews({"add", "--header", "One too many"}, "");
  EXPECT_EQ(o.code, 1);
  // The whole of stderr is compared, so a second message would fail the test as well.
  EXPECT_EQ(o.err, "vsnews add: the table is full (30 items); nothing was added\n");
  EXPECT_TRUE(support::ReadFile("vs6.dat") == before);
  // The fixture turns the history on, so a successful add could have left an entry here; a refused
  // one must not even create the file.
  EXPECT_FALSE(std::filesystem::exists("vs6his.dat"));
}

// A folder without config.dat is no board: every command says so and leaves
// the folder as it was (no vs6.dat, no lock file), reading ones included, so a
// script pointed at the wrong folder never looks as if it had worked.
TEST_F(RefusedInputTest, EveryCommandOutsideABoardSaysWhatIsMissingAndCreatesNothing) {
  // SetUp wrote this file, and its absence is what the test is about.
  std::filesystem::remove("config.dat");
  // Gives the import below a file that exists and is valid, so that the missing config.dat is the
  // fault left to report.
  support::WriteFile("export.json", ExportTable(common::NewsTable{}));
  // The order matters: the first round runs without vs6.dat, and the second adds it. Nothing
  // removes it in between.
  for (const bool withTable : {false, true}) {
    SCOPED_TRACE(withTable ? "a vs6.dat there" : "an empty folder");
    if (withTable) WriteTable(2);
    // Taken anew in each round, after the table is written, so the test's own vs6.dat does not
    // count as a change.
    const auto before = Files();
    for (const std::vector<std::string>& args :
         std::vector<std::vector<std::string>>{{"list"},
                                               {"show", "1"},
                                               {"export"},
                                               {"html"},
                                               {"feed", "--url", "https://bbs.example.org/"},
                                               {"bulletin"},
                                               {"bulletin", "--since", "2024-01-01", "--if-none", "No news"},
                                               {"add", "--header", "x"},
                                               {"edit", "1", "-"},
                                               {"edit", "1", "--colours", "1,2,3,4"},
                                               {"delete", "1"},
                                               {"move", "1", "2"},
                                               {"import", "export.json"}}) {
      SCOPED_TRACE(args[0]);
      const Outcome o = Vsnews(args, "text\n");
      EXPECT_EQ(o.code, 1);
      EXPECT_EQ(o.out, "");
      // The match ends before the place that the message goes on to name, so that part is not
      // checked.
      EXPECT_NE(o.err.find("vsnews " + args[0] + ": config.dat not found in "), std::string::npos) << o.err;
      EXPECT_TRUE(Files() == before);
    }
  }
  // Help needs no board.
  EXPECT_EQ(Vsnews({"help"}).code, 0);
}

TEST_F(RefusedInputTest, AFailedWriteIsReportedAndEveryFileStaysAsItWas) {
  WriteTable(2);
  // Must be fetched before the limit applies. It is a valid document, so the import gets as far as
  // saving.
  const std::string exported = Vsnews({"export"}).out;
  const auto before = Files();
  // A full disk, stood in for by a file size limit: vs6.dat cannot be written.
  struct Case {
    std::vector<std::string> args;
    std::string input;
  };
  // Each command is valid and would succeed with room to write. Even delete, which leaves one
  // item, has to write a record of 1469 bytes, far above the limit of 100.
  for (const Case& c : std::vector<Case>{{{"delete", "1"}, ""},
                                         {{"move", "2", "1"}, ""},
                                         {{"add", "--header", "Full disk"}, "text\n"},
                                         {{"edit", "1", "-"}, "New\ntext\n"},
                                         {{"import", "-"}, exported}}) {
    SCOPED_TRACE(c.args[0]);
    // Declared outside the block because the checks need the outcome after the limit's scope has
    // ended.
    Outcome o;
    {
      support::FileSizeLimit limit(100);
      // Without a working limit the commands would succeed and change the table, so the test stops
      // here instead of going on to misleading failures.
      ASSERT_TRUE(limit.applied());
      o = Vsnews(c.args, c.input);
    }
    EXPECT_EQ(o.code, 1);
    EXPECT_NE(o.err.find("Could not save"), std::string::npos) << o.err;
    EXPECT_NE(FindSaid(o.err, "; nothing was changed"), std::string::npos) << o.err;
    EXPECT_TRUE(Files() == before);
  }
}

}  // namespace
}  // namespace scripting::testing

namespace scripting::testing {
namespace {

using BoardDatabaseTest = VsnewsTest;

// A database that is not a plain file we can read is never taken for an empty
// table (a backup would "succeed" with nothing in it) nor written over.
TEST_F(BoardDatabaseTest, SomethingOtherThanAReadableFileIsRefusedByEveryCommand) {
  const std::string doc = ExportTable(common::NewsTable{});
  support::WriteFile("empty.json", doc);
  struct Case {
    const char* what;
    // Puts the odd object in place of vs6.dat. It returns void, as ASSERT_EQ needs; a failed
    // assertion there leaves just the lambda, not the test.
    std::function<void()> make;
    const char* says;
  };
  const Case cases[] = {
      {"a FIFO", [] { ASSERT_EQ(mkfifo("vs6.dat", 0644), 0); }, "vs6.dat is a named pipe (FIFO), not a file"},
      {"a folder", [] { std::filesystem::create_directory("vs6.dat"); }, "vs6.dat is a folder, not a file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // remove_all takes a FIFO as well as a folder with its contents, and does not mind if nothing
    // is there.
    std::filesystem::remove_all("vs6.dat");
    const auto before = Files();  // vs6.dat aside: reading a FIFO would wait for a writer
    c.make();
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"list"}, {"export"}, {"html"}, {"add", "--header", "New"}, {"delete", "1"}, {"import", "empty.json"}}) {
      const Outcome o = Vsnews(args);
      EXPECT_EQ(o.code, 1) << args[0];
      EXPECT_NE(o.err.find(c.says), std::string::npos) << args[0] << ": " << o.err;
      EXPECT_TRUE(o.out.empty()) << args[0];
    }
    // Must come before Files(), which opens what it finds and would hang on the FIFO. The
    // comparison then shows whether a command left another file behind.
    std::filesystem::remove_all("vs6.dat");
    EXPECT_EQ(Files(), before);
  }
  std::filesystem::remove_all("vs6.dat");
  // 300 characters exceed the 255 bytes that common Linux file systems allow for one name, so the
  // fault is in the name and not in a missing file.
  const Outcome tooLong = Vsnews({"--database", std::string(300, 'd'), "list"});
  EXPECT_EQ(tooLong.code, 1);
  EXPECT_NE(tooLong.err.find("the name is too long to use"), std::string::npos) << tooLong.err;
}

// More than the table keeps: reading shows the first 30, but no write may
// drop the rest.
TEST_F(BoardDatabaseTest, ATableLargerThanThirtyItemsIsReadButNeverWrittenBack) {
  for (const std::string& tail : {std::string(), std::string("abc")}) {
    // The three extra bytes in the second round stand for the start of a 32nd record that was cut
    // short.
    const std::string bytes = WriteTable(31) + tail;
    support::WriteFile("vs6.dat", bytes);
    SCOPED_TRACE(tail.empty() ? "31 records" : "31 records and a partial one");
    EXPECT_EQ(Vsnews({"list"}).code, 0);
    // The delete is refused although it would bring the table down to 30: the command has read
    // just the first 30 items, so writing them back would lose the last.
    for (const std::vector<std::string>& args :
         std::vector<std::vector<std::string>>{{"delete", "1"}, {"move", "1", "2"}, {"edit", "1", "--header", "New"}}) {
      const Outcome o = Vsnews(args);
      EXPECT_EQ(o.code, 1) << args[0];
      // Expected in both rounds, so a partial record at the end is not counted.
      EXPECT_NE(o.err.find("holds 31 records"), std::string::npos) << o.err;
      EXPECT_NE(o.err.find("nothing was written"), std::string::npos) << o.err;
    }
    // Checked after all three commands and against the bytes with their tail, so even cutting off
    // the partial record would fail.
    EXPECT_TRUE(support::ReadFile("vs6.dat") == bytes);
  }
}

}  // namespace
}  // namespace scripting::testing
