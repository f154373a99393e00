// Pieces of vs6's batch runs in-process: the saves that report their failure
// and keep the old file, delete-all's question, and the break key.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <iterator>
#include <string>

#include "editor/delete_all.h"
#include "editor/vs6_state.h"
#include "flow_fixture.h"
#include "platform/console/keys.h"
#include "platform/signals.h"
#include "support/file_bytes.h"
#include "support/file_size_limit.h"
#include "support/screen_text.h"

namespace editor {
namespace {

namespace fs = std::filesystem;
using support::FileSizeLimit;
using support::ReadFile;
using support::WriteFile;

class SaveTest : public testing::FlowTest {
 protected:
  void FillTable(int count) {
    state.Table.ItemCount = static_cast<int16_t>(count);
    for (int n = 1; n <= count; ++n) {
      state.Table.Item(n).Header = "Item " + std::to_string(n);
      state.Table.Item(n).Lines[0] = std::string(76, 'x');
    }
  }
};

TEST_F(SaveTest, SaveWritesTheRunsDatabaseFile) {
  FillTable(3);
  state.NewsFile = "other.dat";
  EXPECT_TRUE(SaveTableReported(state));
  EXPECT_EQ(fs::file_size("other.dat"), 3u * 1469u);
  EXPECT_FALSE(fs::exists("vs6.dat"));
  EXPECT_TRUE(script().Exhausted());  // nothing was reported
}

// A full disk in the middle of the save: the operator is told on the bottom
// row in light red until a key is pressed, the row comes back afterwards, and
// the file on disk is the old one, whole.
TEST_F(SaveTest, FailedSaveIsReportedAndKeepsTheOldFile) {
  const std::string old(5 * 1469, '\x07');
  WriteFile("vs6.dat", old);
  FillTable(20);
  platform::VideoMemory().Set(1, 25, 'Q', 0x1F);

  class KeepBottom : public platform::ScriptedBackend {
   public:
    uint8_t ReadKeyCode() override {
      bottom += support::RowOf(platform::VideoMemory(), 25);
      attr = platform::VideoMemory().Attr(1, 25);
      return ScriptedBackend::ReadKeyCode();
    }
    std::string bottom;
    uint8_t attr = 0;
  };
  auto backend = std::make_unique<KeepBottom>();
  KeepBottom* seen = backend.get();
  backend->Keys("k");
  platform::Con().SetBackend(std::move(backend));

  bool saved = true;
  {
    FileSizeLimit limit(8 * 1024);
    saved = SaveTableReported(state).ok();
  }
  EXPECT_FALSE(saved);
  EXPECT_EQ(ReadFile("vs6.dat"), old);
  EXPECT_NE(seen->bottom.find("vs6.dat"), std::string::npos) << seen->bottom;
  EXPECT_EQ(seen->attr, 12);
  EXPECT_TRUE(seen->Exhausted());
  EXPECT_EQ(platform::VideoMemory().Char(1, 25), 'Q');
  EXPECT_EQ(platform::VideoMemory().Attr(1, 25), 0x1F);
  // Only the old file is in the folder: the half-written one is gone.
  EXPECT_EQ(std::distance(fs::directory_iterator("."), fs::directory_iterator{}), 1);
}

TEST_F(SaveTest, FailedConfigSaveIsReportedAndKeepsTheOldFile) {
  WriteFile("config.dat", std::string(116, 'c'));
  fs::permissions("config.dat", fs::perms::owner_read);
  state.ConfigFile = "config.dat";
  script().Keys("k");
  EXPECT_FALSE(SaveConfigReported(state));
  EXPECT_TRUE(script().Exhausted());
  EXPECT_EQ(ReadFile("config.dat"), std::string(116, 'c'));
}

// In a run without the full screen the report is a console line, named.
TEST_F(SaveTest, LineModeReportIsOneConsoleLine) {
  class LineLike : public platform::ScriptedBackend {
   public:
    bool IsFullScreen() const override { return false; }
  };
  auto backend = std::make_unique<LineLike>();
  LineLike* line = backend.get();
  platform::Con().SetBackend(std::move(backend));
  ReportFileProblem("Could not save vs6.dat: disk write error (DOS error 101)");
  EXPECT_EQ(line->Transcript(), "vs6: Could not save vs6.dat: disk write error (DOS error 101)\n");
  EXPECT_EQ(platform::Con().TextAttr(), 0x07);  // the colours are put back
}

class DeleteAllTest : public testing::FlowTest {
 protected:
  void SetUp() override {
    FlowTest::SetUp();
    WriteFile("vs6.dat", std::string(1469, 'a'));
    state.NewsFile = "vs6.dat";
    state.Table.ItemCount = 1;
  }
};

TEST_F(DeleteAllTest, AnswersAndTheKeysThatAreNoAnswer) {
  struct Case {
    const char* name;
    std::string keys;
    bool deleted;
  };
  const std::string question = "Are you sure you wish to delete all of vs6.dat (Y/n) ??\n";
  const Case cases[] = {
      {"y", "y", true},
      {"Y", "Y", true},
      {"Enter", "\r", true},
      {"n", "n", false},
      {"N", "N", false},
      {"others first", std::string("xq ") + '\x1b' + "1y", true},
      {"a two-code key whose scan code is a letter's", std::string("\0N", 2) + "n", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteFile("vs6.dat", std::string(1469, 'a'));
    auto backend = std::make_unique<platform::ScriptedBackend>();
    platform::ScriptedBackend* s = backend.get();
    platform::Con().SetBackend(std::move(backend));
    platform::Con().Reset();
    s->Keys(c.keys);
    ASSERT_TRUE(Run([&] { DeleteAllItems(state); }));
    EXPECT_TRUE(s->Exhausted());
    EXPECT_EQ(fs::exists("vs6.dat"), !c.deleted);
    EXPECT_EQ(s->Transcript(), question + (c.deleted ? "\nDeleting all!!\n\n" : "Aborted!\n"));
    EXPECT_TRUE(platform::Con().display().cursorVisible);
  }
}

TEST_F(DeleteAllTest, DeletingAllStandsAtRowThree) {
  script().Keys("y");
  ASSERT_TRUE(Run([&] { DeleteAllItems(state); }));
  EXPECT_EQ(Row(3, 1, 14), "Deleting all!!");
  EXPECT_EQ(platform::Con().WhereY(), 5);  // and one empty line after it
}

TEST_F(DeleteAllTest, RemovesTheRunsDatabaseFileOnly) {
  WriteFile("other.dat", std::string(1469, 'b'));
  state.NewsFile = "other.dat";
  script().Keys("y");
  ASSERT_TRUE(Run([&] { DeleteAllItems(state); }));
  EXPECT_FALSE(fs::exists("other.dat"));
  EXPECT_TRUE(fs::exists("vs6.dat"));
}

// Ctrl-C while the break key is caught does nothing (the process goes on, and
// the handler that was there before never runs); afterwards that handler is
// back. Caught twice and released once, it is still released.
TEST(BreakKeyTest, BreakDoesNothingAndTheOldHandlerComesBack) {
  static volatile sig_atomic_t before = 0;
  struct sigaction mine {
  }, saved{};
  mine.sa_handler = [](int) { before = 1; };
  sigemptyset(&mine.sa_mask);
  sigaction(SIGINT, &mine, &saved);

  {
    platform::BreakKeyScope scope;
    platform::CatchBreakKey();
    platform::CatchBreakKey();
    raise(SIGINT);
    EXPECT_EQ(before, 0);
  }
  raise(SIGINT);
  EXPECT_EQ(before, 1);
  sigaction(SIGINT, &saved, nullptr);
}

// The default action of SIGINT would end the process: with the break key
// caught, a child that sends itself Ctrl-C goes on to exit normally.
TEST(BreakKeyTest, BreakDoesNotEndTheProgram) {
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    signal(SIGINT, SIG_DFL);
    platform::CatchBreakKey();
    raise(SIGINT);
    _exit(7);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 7);
}

}  // namespace
}  // namespace editor
