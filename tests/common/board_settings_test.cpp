// vestamar.toml, the board's own settings beside config.dat: which board
// software shows the bulletins. A missing file is the DOS board; every file
// that cannot be taken is refused with its line and nothing guessed.
#include "common/board_settings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/file_bytes.h"
#include "support/odd_files.h"
#include "support/temp_dir.h"

namespace common {
namespace {

// Each test puts something, or nothing, at vestamar.toml in a temporary folder, calls
// LoadBoardSettings and checks one of two outcomes: settings that point at a board, or a problem
// text that explains the refusal. Loaded() decides which of the two holds, so it is checked before
// the settings are read. A file that sets no board still loads and gives the DOS board, while a
// wrong value, an unknown setting or an oversized file is refused as a whole.
TEST(BoardSettings, AMissingFileIsTheDosBoardWithoutAWord) {
  support::TempDir dir;
  const BoardSettingsLoad load = LoadBoardSettings((dir.path() / "vestamar.toml").string());
  ASSERT_TRUE(load.Loaded()) << load.problem;
  // Compared by address: the default has to be the very object DosBoard() returns, not an equal
  // copy.
  EXPECT_EQ(load.settings.board, &DosBoard());
  EXPECT_EQ(load.settings.file, "");
  EXPECT_EQ(load.settings.board->pageEnd, std::string_view("\x01", 1));
}

TEST(BoardSettings, TheBoardNamedIsTakenWhateverTheCaseAndTheLineEnds) {
  struct Case {
    std::string text, board;
    // Counted from 1, with comments and blank lines included, so the Mystic case gives 3; 0 means
    // that the file sets no board.
    uint32_t line;
  };
  // The byte-order mark stands in a literal of its own because a hex escape takes every hex digit
  // that follows, and the b of "board" is one.
  for (const Case& c : std::vector<Case>{
           {"board = \"synchronet\"\n", "synchronet", 1},
           {"# The board software that shows the news.\n\nboard = \"Mystic\"\n", "mystic", 3},
           {"board = \"WWIV\"\r\n", "wwiv", 1},
           {"board = 'enigma'  # single quotes are a TOML string too", "enigma", 1},
           {"\xEF\xBB\xBF"
            "board = \"vision3\"\n",
            "vision3", 1},  // a byte-order mark
           {"board=\"talisman\"", "talisman", 1},
           {"board = \"dos\"\n", "dos", 1},
           {"# nothing set yet\n", "dos", 0},
           {"", "dos", 0},
       }) {
    SCOPED_TRACE(c.text);
    support::TempDir dir;
    const auto file = dir.path() / "vestamar.toml";
    support::WriteFile(file, c.text);
    const BoardSettingsLoad load = LoadBoardSettings(file.string());
    ASSERT_TRUE(load.Loaded()) << load.problem;
    EXPECT_EQ(load.settings.board->name, c.board);
    EXPECT_EQ(load.settings.line, c.line);
    // The path is kept even when the file holds only a comment and the board is the default.
    EXPECT_EQ(load.settings.file, file.string());
  }
}

TEST(BoardSettings, AFileThatCannotBeTakenIsRefusedWithItsLine) {
  struct Case {
    std::string what, text;
    std::vector<std::string> said;  // in the problem, in this order
  };
  // A table called board is a known name with the wrong type, so it gets the same words as a
  // number does, not those for an unknown setting.
  for (const Case& c : std::vector<Case>{
           {"a board nobody knows",
            "# board\nboard = \"synchronett\"\n",
            {"vestamar.toml line 2", "board = \"synchronett\"", "\"synchronett\" is no board"}},
           {"a name without quotes", "board = synchronet\n", {"vestamar.toml line 1", "board = synchronet"}},
           {"a number", "board = 3\n", {"line 1", "the board is a name in quotes"}},
           {"a table", "[board]\nname = \"wwiv\"\n", {"line 1", "the board is a name in quotes"}},
           {"another setting",
            "board = \"wwiv\"\nbulletin = \"NEWS.ANS\"\n",
            {"line 2", "there is no setting \"bulletin\""}},
           {"a misspelt setting", "bord = \"wwiv\"\n", {"line 1", "there is no setting \"bord\""}},
           {"the setting twice", "board = \"wwiv\"\nboard = \"dos\"\n", {"line 2"}},
           {"no UTF-8", "board = \"w\xFFwiv\"\n", {"line 1"}},
       }) {
    SCOPED_TRACE(c.what);
    support::TempDir dir;
    const auto file = dir.path() / "vestamar.toml";
    support::WriteFile(file, c.text);
    const BoardSettingsLoad load = LoadBoardSettings(file.string());
    ASSERT_FALSE(load.Loaded());
    size_t at = 0;
    for (const std::string& part : c.said) {
      // Each search starts where the last part was found, not after it, so the parts may overlap
      // but none may come before the one ahead of it in the list.
      at = load.problem.find(part, at);
      EXPECT_NE(at, std::string::npos) << "no \"" << part << "\" in order in: " << load.problem;
      if (at == std::string::npos) break;
    }
  }
  // What follows a problem says what the file may hold.
  std::string hint;
  // Joined into one text because it does not matter which line of the hint names a board.
  for (const std::string& line : BoardSettingsHint()) hint += line + "\n";
  for (const char* name : {"board = \"NAME\"", "dos", "synchronet", "mystic", "wwiv", "enigma", "vision3", "talisman"})
    EXPECT_NE(hint.find(name), std::string::npos) << name << " in " << hint;
}

// Opening a FIFO for reading normally blocks until a writer comes, so a loader that simply opened
// the name would hang here rather than fail.
TEST(BoardSettings, SomethingAtTheNameThatIsNoFileIsRefusedWithoutWaitingOnIt) {
  for (const support::OddKind kind : {support::OddKind::Fifo, support::OddKind::Folder, support::OddKind::Socket}) {
    SCOPED_TRACE(support::OddKindName(kind));
    support::TempDir dir;
    const auto file = dir.path() / "vestamar.toml";
    ASSERT_TRUE(support::MakeOdd(file, kind));
    const BoardSettingsLoad load = LoadBoardSettings(file.string());
    EXPECT_FALSE(load.Loaded());
    EXPECT_NE(load.problem.find("vestamar.toml"), std::string::npos) << load.problem;
  }
  support::TempDir dir;
  const auto file = dir.path() / "vestamar.toml";
  // The first line is valid and the other 71680 bytes are one long comment, so the size is the
  // only ground for refusal.
  support::WriteFile(file, "board = \"wwiv\"\n" + std::string(70 * 1024, '#'));
  const BoardSettingsLoad load = LoadBoardSettings(file.string());
  EXPECT_FALSE(load.Loaded());
  EXPECT_NE(load.problem.find("too large"), std::string::npos) << load.problem;
}

TEST(BoardSettings, AMessageQuotesTheLineShortAndAsItStands) {
  support::TempDir dir;
  const auto file = dir.path() / "vestamar.toml";
  // The line ends in a carriage return so that a message quoting it raw would carry that byte
  // along.
  support::WriteFile(file, "board = \"" + std::string(200, 'x') + "\"\r\n");
  const BoardSettingsLoad load = LoadBoardSettings(file.string());
  ASSERT_FALSE(load.Loaded());
  EXPECT_NE(load.problem.find("board = \"xxx"), std::string::npos) << load.problem;
  // A problem can quote both the line and the name. In full that would be 210 + 202 = 412
  // characters before any other word, so staying under 400 needs shortening.
  EXPECT_LT(load.problem.size(), 400u) << load.problem;
  EXPECT_EQ(load.problem.find('\r'), std::string::npos);
}

}  // namespace
}  // namespace common
