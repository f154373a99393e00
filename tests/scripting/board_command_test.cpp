// vsnews and vestamar.toml: `vsnews board` tells the board in force and where
// it came from, and `vsnews bulletin` ends each page for that board exactly as
// vs6 /W does; a file that cannot be taken is refused by both alike.
#include <filesystem>

#include "common/board_settings.h"
#include "support/shell.h"
#include "vsnews_fixture.h"

namespace scripting::testing {
namespace {

using BoardCommandTest = VsnewsTest;

// The expected texts name the file by its absolute path while the test writes it by a relative
// one, so `here` has to be read in the very directory where vestamar.toml is written.
TEST_F(BoardCommandTest, TellsTheBoardInForceAndWhereItCameFrom) {
  const std::string here = std::filesystem::current_path().string();
  struct Case {
    std::optional<std::string> file;  // vestamar.toml, or none
    std::string out;
  };
  for (const Case& c : std::vector<Case>{
           {std::nullopt, "board = \"dos\" (a DOS board): the default, as there is no " + here +
                              "/vestamar.toml\nEach item's page ends with the byte 01h, where a DOS board waits for "
                              "the caller.\n"},
           {"# set by hand\n", "board = \"dos\" (a DOS board): the default, as " + here +
                                   "/vestamar.toml names no board\nEach item's page ends with the byte 01h, where a "
                                   "DOS board waits for the caller.\n"},
           {"# ours\nboard = \"Synchronet\"\n", "board = \"synchronet\" (Synchronet): from " + here +
                                                    "/vestamar.toml, line 2\nEach item's page ends with Ctrl-A P, "
                                                    "where Synchronet waits for the caller.\n"},
           {"board = \"mystic\"", "board = \"mystic\" (Mystic): from " + here +
                                      "/vestamar.toml, line 1\nEach item's page ends with |PA, where Mystic waits "
                                      "for the caller.\n"},
           {"board = \"wwiv\"", "board = \"wwiv\" (WWIV): from " + here +
                                    "/vestamar.toml, line 1\nEach item's page ends with |@!, where WWIV waits for "
                                    "the caller.\n"},
           {"board = \"vision3\"", "board = \"vision3\" (ViSiON/3): from " + here +
                                       "/vestamar.toml, line 1\nViSiON/3 has no code in a display file that waits "
                                       "for the caller: each item's page\nends with no mark, and callers see the news "
                                       "one item at a time through vsnews door.\n"},
       }) {
    SCOPED_TRACE(c.file.value_or("no file"));
    // A case without a file writes none, so a file left by the case before it would be read in its
    // place. Removing a file that is not there is no error, which lets the first pass run the same
    // line.
    std::filesystem::remove("vestamar.toml");
    if (c.file) support::WriteFile("vestamar.toml", *c.file);
    const Outcome o = Vsnews({"board"});
    EXPECT_EQ(o.code, 0) << o.err;
    EXPECT_EQ(o.out, c.out);
    EXPECT_EQ(o.err, "");
  }
}

TEST_F(BoardCommandTest, AFileThatCannotBeTakenIsRefusedByBoardAndBulletinAlike) {
  WriteTable(2);
  support::WriteFile("vestamar.toml", "board = \"synchronet\"\nboard = \"mystic\"\n");
  for (const std::string command : {"board", "bulletin"}) {
    SCOPED_TRACE(command);
    const Outcome o = Vsnews({command});
    EXPECT_EQ(o.code, kRefused);
    EXPECT_EQ(o.out, "");
    // The message's lines, each named, read back as the one text they hold.
    const std::string prefix = "vsnews " + command + ": ";
    std::string text;
    // Folds the wrapped message back into one text, so the checks below do not depend on where a
    // line breaks: "vsnews board: a\nvsnews board: b\n" gives "a b". The two ASSERTs must end the
    // test on failure, because with no newline found `end + 1` would wrap to 0 and the loop would
    // start over for ever.
    for (size_t at = 0; at < o.err.size();) {
      const size_t end = o.err.find('\n', at);
      ASSERT_NE(end, std::string::npos) << o.err;
      ASSERT_EQ(o.err.compare(at, prefix.size(), prefix), 0) << o.err;
      text += (text.empty() ? "" : " ") + o.err.substr(at + prefix.size(), end - at - prefix.size());
      at = end + 1;
    }
    // rfind with position 0 can match only at the start, so the text must begin with the place of
    // the fault. The list of names below may stand anywhere after it.
    EXPECT_EQ(text.rfind("vestamar.toml line 2 (board = \"mystic\"): ", 0), 0u) << o.err;
    EXPECT_NE(text.find("vestamar.toml holds one setting: board = \"NAME\", with NAME one of dos, synchronet, "
                        "mystic, wwiv, enigma, vision3, talisman"),
              std::string::npos)
        << o.err;
  }
  // A command that writes no bulletin does not read it.
  EXPECT_EQ(Vsnews({"list"}).code, 0);
}

TEST_F(BoardCommandTest, TheBulletinOfEachBoardIsTheFileVs6WritesForIt) {
  WriteTable(3);
  support::WriteFile("vs6.hlp", "help\n");
  // The list comes from the program itself, so a board added to KnownBoards() is tested here
  // without a change to this test.
  for (const common::BoardSoftware& board : common::KnownBoards()) {
    SCOPED_TRACE(std::string(board.name));
    support::WriteFile("vestamar.toml", "board = \"" + std::string(board.name) + "\"\n");
    ASSERT_EQ(support::RunBash("'" VS_BIN_DIR "/vs6' --quiet /W"), 0);
    for (const auto& [format, file] : {std::pair{"ans", "NEWS.ANS"}, {"avt", "NEWS.AVT"}, {"asc", "NEWS.ASC"}}) {
      SCOPED_TRACE(format);
      const Outcome o = Vsnews({"bulletin", "--format", format});
      EXPECT_EQ(o.code, 0) << o.err;
      EXPECT_TRUE(o.out == support::ReadFile(file));
      // A board may have no mark, as ViSiON/3 has none. The search would then look for a bare CR
      // LF and prove nothing. For the others it adds to the comparison above, which would also
      // pass if both programs left the mark out.
      if (!board.pageEnd.empty()) {
        EXPECT_NE(o.out.find(std::string(board.pageEnd) + "\r\n"), std::string::npos);
      }
    }
  }
}

}  // namespace
}  // namespace scripting::testing
