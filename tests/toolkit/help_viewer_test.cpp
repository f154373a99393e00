#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <string>

#include "platform/console/console.h"
#include "platform/console/keys.h"
#include "toolkit/help_viewer.h"
#include "toolkit/mouse_services.h"
#include "toolkit/screen_services.h"
#include "toolkit_fixture.h"

namespace toolkit {
namespace {

using testing::ToolkitTest;
namespace keys = platform::keys;

std::string TopicTwoLine(int n) { return "Topic two line " + std::to_string(n); }

class HelpViewerTest : public ToolkitTest {
 protected:
  void SetUp() override {
    ToolkitTest::SetUp();
    std::string file =
        "@# Vestamar help\r\n"
        "A line before any topic is a comment too\n"
        "@topic 1 The main menu\r\n"
        "Main menu line one\r\n"
        "@# a comment inside a topic\n"
        "Main menu line two\n"
        "@topic 2 Adding an item\n";
    for (int i = 1; i <= 30; ++i) file += TopicTwoLine(i) + "\r\n";
    file += "@topic 3 Odd lines\n";
    file += std::string(76, 'A') + std::string(14, 'B') + "\n";
    file += std::string("\x07\x1B\x09\x0C\x7F") + "end\n";
    file += "@topicnot a topic line\n";
    file += "@topic 4 Last topic without a line end\nno newline at the end";
    WriteFile("VS6.HLP", file);  // as copied from a DOS disk
    SetHelpFileName("vs6.hlp");
  }
  void TearDown() override {
    SetHelpFileName("vs6.hlp");
    ToolkitTest::TearDown();
  }
  // The text of the help box's row r (1 to 20), the 76 text columns.
  static std::string TextRow(int r) { return Row(3 + r, 3, 78); }
  static std::string Trimmed(std::string s) {
    s.erase(s.find_last_not_of(' ') + 1);
    return s;
  }
  bool ScreenHas(const std::string& text) {
    for (int y = 1; y <= 25; ++y)
      if (Row(y).find(text) != std::string::npos) return true;
    return false;
  }
};

TEST_F(HelpViewerTest, ShowsTheTopicInABoxAndEscLeaves) {
  FillScreen('#', 0x07);
  script().Key(keys::kEsc).Key('X');
  ASSERT_TRUE(Run([] { ShowHelp(HelpTopic::MainMenu); }));
  EXPECT_EQ(Trimmed(TextRow(1)), "Main menu line one");
  EXPECT_EQ(Trimmed(TextRow(2)), "Main menu line two") << "the comment is not shown";
  EXPECT_EQ(Trimmed(TextRow(3)), "");
  EXPECT_NE(Row(3).find("The main menu"), std::string::npos) << "the title on the frame";
  EXPECT_FALSE(ScreenHas("comment"));
  EXPECT_FALSE(ScreenHas("Topic two"));
  EXPECT_EQ(CharAt(1, 3), 0xC9);
  EXPECT_EQ(CharAt(80, 24), 0xBC);
  EXPECT_EQ(CharAt(2, 4), ' ');
  EXPECT_EQ(Row(1), std::string(80, '#')) << "the title line stays";
  EXPECT_EQ(Row(2), std::string(80, '#'));
  EXPECT_EQ(Row(25), std::string(80, '#'));
  // Only the keys up to Esc were taken.
  ASSERT_TRUE(platform::Con().KeyPressed());
  EXPECT_EQ(platform::Con().ReadKey(), 'X');
}

TEST_F(HelpViewerTest, EnterAndTheCloseMarkLeaveToo) {
  script().Key(keys::kEnter);
  EXPECT_TRUE(Run([] { ShowHelp(HelpTopic::MainMenu); }));
  EXPECT_TRUE(script().Exhausted());

  // The close mark is the small square on the box's top edge.
  int markX = 0;
  script().Key('z');  // a key that does nothing; the script then runs out with the box up
  EXPECT_FALSE(Run([] { ShowHelp(HelpTopic::MainMenu); }));
  for (int x = 1; x <= 80; ++x)
    if (CharAt(x, 3) == 0xFE) markX = x;
  ASSERT_GT(markX, 0);
  script().Press(static_cast<uint16_t>(markX), 3).Release();
  EXPECT_TRUE(Run([] { ShowHelp(HelpTopic::MainMenu); }));
  EXPECT_TRUE(script().Exhausted());
}

// With nothing coming the box sleeps between passes; a held button on the box
// (not the close mark) keeps it polling.
TEST_F(HelpViewerTest, AnIdleBoxSleepsUntilInputComes) {
  script().Pause(4).Key(keys::kEsc);
  ASSERT_TRUE(Run([] { ShowHelp(HelpTopic::MainMenu); }));
  EXPECT_EQ(script().WaitCount(), 4);
  script().Press(40, 10).Pause(4).Release().Key(keys::kEsc);
  ASSERT_TRUE(Run([] { ShowHelp(HelpTopic::MainMenu); }));
  EXPECT_EQ(script().WaitCount(), 4) << "it slept with a button held";
}

TEST_F(HelpViewerTest, LongTopicsScroll) {
  struct Case {
    const char* name;
    std::vector<uint8_t> scans;
    int firstLine;
  };
  const Case cases[] = {
      {"first page", {}, 1},
      {"down one", {keys::kDown}, 2},
      {"down then up", {keys::kDown, keys::kDown, keys::kUp}, 2},
      {"up at the top stays", {keys::kUp}, 1},
      {"page down stops at the last page", {keys::kPgDn}, 11},
      {"page down twice", {keys::kPgDn, keys::kPgDn}, 11},
      {"page up from the end", {keys::kEnd, keys::kPgUp}, 1},
      {"end", {keys::kEnd}, 11},
      {"down past the end", {keys::kEnd, keys::kDown}, 11},
      {"home", {keys::kEnd, keys::kHome}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (uint8_t scan : c.scans) script().Extended(scan);
    EXPECT_FALSE(Run([] { ShowHelp(HelpTopic::NewItem); }));  // the script ends with the topic shown
    for (int r = 1; r <= 20; ++r) EXPECT_EQ(Trimmed(TextRow(r)), TopicTwoLine(c.firstLine + r - 1)) << r;
    ResetScreenServices();
  }
}

TEST_F(HelpViewerTest, LinesAreCutAt76ColumnsAndEveryByteIsACharacter) {
  script().Key(keys::kEsc);
  ASSERT_TRUE(Run([] { ShowHelp(HelpTopic::EditItem); }));
  EXPECT_EQ(TextRow(1), std::string(76, 'A'));
  EXPECT_EQ(CharAt(79, 4), ' ') << "the margin is kept";
  EXPECT_EQ(CharAt(80, 4), 0xBA);
  EXPECT_FALSE(ScreenHas("BBB"));
  EXPECT_EQ(Row(5, 3, 10), std::string("\x07\x1B\x09\x0C\x7F") + "end");
  EXPECT_EQ(Trimmed(TextRow(3)), "@topicnot a topic line") << "only \"@topic \" opens a topic";
}

TEST_F(HelpViewerTest, TheLastTopicNeedsNoLineEnd) {
  script().Key(keys::kEsc);
  ASSERT_TRUE(Run([] { ShowHelp(HelpTopic::Setup); }));
  EXPECT_EQ(Trimmed(TextRow(1)), "no newline at the end");
}

TEST_F(HelpViewerTest, AMissingTopicIsSaidInTheBox) {
  script().Key(keys::kEsc);
  ASSERT_TRUE(Run([] { ShowHelp(HelpTopic::ColourEditor); }));
  EXPECT_TRUE(ScreenHas("no help"));
  EXPECT_TRUE(ScreenHas("topic 6"));
  EXPECT_EQ(CharAt(1, 3), 0xC9);
}

TEST_F(HelpViewerTest, AMissingFileIsSaidInTheBox) {
  SetHelpFileName("nohelp.hlp");
  script().Key(keys::kEsc);
  ASSERT_TRUE(Run([] { ShowHelp(HelpTopic::MainMenu); }));
  EXPECT_TRUE(ScreenHas("NOHELP.HLP could not be read"));
}

TEST_F(HelpViewerTest, AnEmptyFileHasNoTopics) {
  WriteFile("empty.hlp", "");
  SetHelpFileName("empty.hlp");
  script().Key(keys::kEsc);
  ASSERT_TRUE(Run([] { ShowHelp(HelpTopic::MainMenu); }));
  EXPECT_TRUE(ScreenHas("no help"));
}

// A help file of a gigabyte must not be taken into memory: one over 1 MB is
// refused in the box, and the shipped help (a few KB) is well within it.
TEST_F(HelpViewerTest, AHelpFileOverOneMegabyteIsRefusedInTheBox) {
  std::string big = "@topic 1 The main menu\nBig help\n";
  big.resize(2 * 1024 * 1024, 'x');
  WriteFile("big.hlp", big);
  SetHelpFileName("big.hlp");
  script().Key(keys::kEsc);
  ASSERT_TRUE(Run([] { ShowHelp(HelpTopic::MainMenu); }));
  EXPECT_TRUE(ScreenHas("BIG.HLP is too large")) << Row(5);
  EXPECT_TRUE(ScreenHas("2097152 bytes; at most 1 MB"));
  EXPECT_FALSE(ScreenHas("Big help"));
  std::remove("big.hlp");
}

// The file is read on the first F1 and kept for the run; whatever happens to
// it later (it is replaced by a FIFO here), help shows what was read.
TEST_F(HelpViewerTest, TheHelpFileIsReadOncePerRun) {
  WriteFile("once.hlp", "@topic 1 The main menu\nRead once\n");
  SetHelpFileName("once.hlp");
  script().Key(keys::kEsc);
  ASSERT_TRUE(Run([] { ShowHelp(HelpTopic::MainMenu); }));
  ASSERT_TRUE(ScreenHas("Read once"));
  std::remove("once.hlp");
  ASSERT_EQ(mkfifo("once.hlp", 0644), 0);
  script().Key(keys::kEsc);
  ASSERT_TRUE(Run([] { ShowHelp(HelpTopic::MainMenu); }));
  EXPECT_TRUE(ScreenHas("Read once"));
  std::remove("once.hlp");
}

// A FIFO at the name from the start: said in the box at once, never waited on.
TEST_F(HelpViewerTest, AFifoAtTheNameIsNotWaitedOn) {
  ASSERT_EQ(mkfifo("fifo.hlp", 0644), 0);
  SetHelpFileName("fifo.hlp");
  script().Key(keys::kEsc);
  ASSERT_TRUE(Run([] { ShowHelp(HelpTopic::MainMenu); }));
  EXPECT_TRUE(ScreenHas("FIFO.HLP could not be read"));
  std::remove("fifo.hlp");
}

TEST_F(HelpViewerTest, TheCursorAndPointerAreAsBefore) {
  platform::Con().ShowCursor(true);
  ShowMouse();
  HideMouse();
  script().Key(keys::kEsc);
  ASSERT_TRUE(Run([] { ShowHelp(HelpTopic::MainMenu); }));
  EXPECT_TRUE(platform::Con().display().cursorVisible);
  EXPECT_FALSE(platform::Con().display().pointerVisible);
}

}  // namespace
}  // namespace toolkit
