// vsnews beside the editor: an item posted by a script and the same text typed
// into the editor and saved are the same record with the same history entry;
// a write while a real editor runs is refused, naming it; and the page's
// credit line is the bulletins' own.
#include <chrono>
#include <thread>

#include "common/board_lock.h"
#include "editor/item_editor.h"
#include "editor/item_test_support.h"
#include "scripting/html_page.h"
#include "support/shell.h"
#include "vsnews_fixture.h"

namespace scripting::testing {
namespace {

class SameAsEditorTest : public editor::testing::DatedItemFlowTest {};

TEST_F(SameAsEditorTest, AnAddedItemAndTheEditorsSaveOfTheSameTextAreTheSameBytes) {
  using editor::testing::kEnter;
  using editor::testing::kEsc;
  struct Case {
    uint8_t justification;
    int itemsBefore;
  };
  for (const Case c : {Case{1, 0}, Case{2, 2}, Case{3, 1}}) {
    SCOPED_TRACE(int(c.justification));
    Fresh();
    std::filesystem::remove_all("editor");
    std::filesystem::remove_all("script");
    std::filesystem::create_directories("editor");
    std::filesystem::create_directories("script");
    common::ConfigRecord config;
    config.Justification = c.justification;
    config.HistoryOn = 1;
    common::NewsTable table;
    editor::testing::FillTable(table, c.itemsBefore);
    for (const char* dir : {"editor", "script"}) {
      support::WriteFile(std::string(dir) + "/config.dat", support::Bytes(config.Encode()));
      ASSERT_TRUE(common::SaveNewsTable(std::string(dir) + "/vs6.dat", table).ok());
    }

    // The operator: the same header and three lines typed into the editor.
    {
      support::CurrentDir in("editor");
      state.Config = config;
      common::LoadNewsTable("vs6.dat", state.Table);
      Text("Sysop's \x84 news\r");  // typed as code page 437: ä
      Text("  first line  ");
      Keys({kEnter, kEnter});
      Text("third line, after an empty one");
      Keys({kEsc, 'Y'});
      ASSERT_TRUE(Run([&] { editor::AddNewsItem(state); }));
    }
    // The script: the same text as UTF-8.
    std::istringstream in("Sysop's \xC3\xA4 news\n  first line  \n\nthird line, after an empty one\n");
    std::ostringstream out, err;
    {
      support::CurrentDir at("script");
      ASSERT_EQ(RunVsnews({"add"}, {in, out, err, false}), 0) << err.str();
    }
    const std::string edited = support::ReadFile("editor/vs6.dat");
    ASSERT_EQ(edited.size(), common::NewsItem::kSize * static_cast<size_t>(c.itemsBefore + 1));
    EXPECT_TRUE(support::ReadFile("script/vs6.dat") == edited);
    const std::string history = support::ReadFile("editor/vs6his.dat");
    ASSERT_EQ(history.size(), common::HistoryEntry::kSize);
    EXPECT_TRUE(support::ReadFile("script/vs6his.dat") == history);
  }
}

using RunningEditorTest = VsnewsTest;

TEST_F(RunningEditorTest, WritesAreRefusedWhileARealEditorRunsAndGoThroughAfterIt) {
  support::WriteFile("vs6.hlp", "help\n");
  const std::string before = WriteTable(3);
  const std::string dir = temp_.path().string();
  FILE* editor =
      popen(("cd '" + dir + "' && VS6_KEYS_FROM_STDIN=1 exec '" VS_BIN_DIR "/vs6' > /dev/null 2>&1").c_str(), "we");
  ASSERT_TRUE(editor);
  long pid = 0;
  for (int i = 0; i < 500 && pid == 0; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    if (!common::BoardLock::TryTake("test")) pid = common::BoardLock::Holder().pid;
  }
  ASSERT_NE(pid, 0) << "the editor never took the board";

  const std::string run = "cd '" + dir + "' && '" VS_BIN_DIR "/vsnews' ";
  EXPECT_EQ(support::RunBash(run + "add --header Scripted < /dev/null 2> err.txt"), common::kExitBoardBusy);
  EXPECT_EQ(support::ReadFile("err.txt"), "vsnews add: the board is held by process " + std::to_string(pid) +
                                              " (vs6), an editor or a write;\n"
                                              "vsnews add: nothing was changed (--wait SECONDS waits for it)\n");
  EXPECT_EQ(support::RunBash(run + "move 1 3 2> /dev/null"), common::kExitBoardBusy);
  EXPECT_TRUE(support::ReadFile("vs6.dat") == before);
  EXPECT_EQ(support::RunBash(run + "list > /dev/null"), 0);

  // The editor quits while the script waits for it.
  std::thread quit([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    pclose(editor);
  });
  EXPECT_EQ(support::RunBash(run + "--wait 10 add --header Scripted < /dev/null"), 0);
  quit.join();
  EXPECT_EQ(News().size(), 4u);
  EXPECT_EQ(News()[3].Header.str(), "Scripted");
}

}  // namespace
}  // namespace scripting::testing
