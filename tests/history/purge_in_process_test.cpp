// The purge in-process, with the date fixed through the clock seam: what it
// tells on the console and what it leaves on the screen.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "history/history_purge.h"
#include "history_records.h"
#include "platform/console/cells.h"
#include "platform/console/console.h"
#include "platform/console/line_backend.h"
#include "program_runner.h"
#include "support/scripted_backend.h"
#include "support/temp_dir.h"
#include "support/test_clock.h"

namespace history {
namespace {

namespace fs = std::filesystem;
using vstest::HistoryRecord;

class PurgeInProcess : public ::testing::Test {
 protected:
  void SetUp() override { platform::SetTodayForTests(platform::Date{15, 3, 1995}); }
  void TearDown() override {
    platform::SetTodayForTests(std::nullopt);
    platform::Con().SetBackend(platform::MakeLineBackend());
    platform::Con().Reset();
  }
  // A history of n records, every third one old.
  void History(int n) {
    std::string bytes;
    for (int i = 0; i < n; ++i) bytes += HistoryRecord(i % 3 ? 10 : 1, i % 3 ? 3 : 1, 1995, "n");
    vstest::WriteFile(history_, bytes);
  }
  static void FreshScreen() {
    platform::VideoMemory() = platform::CellBuffer{};
    platform::Con().Reset();
    platform::Con().ClrScr();
  }
  support::TempDir dir_{"vs_purge"};
  const std::string history_ = dir_ / "vs6his.dat";
};

TEST_F(PurgeInProcess, TellsTheAgesAndTheSizeOnTheConsole) {
  History(4);
  auto backend = std::make_unique<platform::ScriptedBackend>();
  platform::ScriptedBackend& script = *backend;
  platform::Con().SetBackend(std::move(backend));
  FreshScreen();
  MarkOldEntries(30, history_);
  EXPECT_EQ(script.Transcript(),
            "The # of days inbetween is = 73\nThe # of days inbetween is = 5\nThe # of days inbetween is = 5\n"
            "The # of days inbetween is = 73\nSize : 4\n");
  EXPECT_EQ(vstest::ReadFile(history_), HistoryRecord(10, 3, 1995, "n") + HistoryRecord(10, 3, 1995, "n"));
  EXPECT_EQ(support::SortedNames(dir_.path()), std::vector<std::string>{"vs6his.dat"}) << "no scratch file is left";
}

TEST_F(PurgeInProcess, TheClockSeamDecides) {
  History(3);
  platform::Con().SetBackend(std::make_unique<platform::ScriptedBackend>());
  platform::SetTodayForTests(platform::Date{11, 3, 1995});  // the young ones are a day old
  MarkOldEntries(69, history_);                             // the old ones are 69 days old
  EXPECT_EQ(fs::file_size(history_), 3u * 77);
  platform::SetTodayForTests(platform::Date{12, 3, 1995});
  MarkOldEntries(69, history_);
  EXPECT_EQ(fs::file_size(history_), 2u * 77);
}

// Without a full screen most age lines go to stdout in large pieces; stdout
// and the screen must end up just as if every line had gone through the
// console, which the scripted backend (a full screen) shows.
TEST_F(PurgeInProcess, LongRunOnTheLineConsoleGivesTheSameTextAndScreen) {
  const int kRecords = 300;
  History(kRecords);
  auto backend = std::make_unique<platform::ScriptedBackend>();
  platform::ScriptedBackend& script = *backend;
  platform::Con().SetBackend(std::move(backend));
  FreshScreen();
  platform::Con().WriteLn("before");
  MarkOldEntries(30, history_);
  const std::string expectedText = script.Transcript();
  const platform::CellBuffer expectedScreen = platform::VideoMemory();

  History(kRecords);
  const std::string out = dir_ / "stdout.txt";
  std::fflush(stdout);
  const int saved = dup(STDOUT_FILENO);
  const int file = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  ASSERT_GE(saved, 0);
  ASSERT_GE(file, 0);
  dup2(file, STDOUT_FILENO);
  close(file);
  platform::Con().SetBackend(platform::MakeLineBackend());
  FreshScreen();
  platform::Con().WriteLn("before");
  MarkOldEntries(30, history_);
  platform::Con().SetBackend(platform::MakeLineBackend());  // the old one flushes as it goes
  std::fflush(stdout);
  dup2(saved, STDOUT_FILENO);
  close(saved);

  EXPECT_EQ(vstest::ReadFile(out), expectedText);
  EXPECT_EQ(expectedText.substr(expectedText.size() - 11), "Size : 300\n");
  EXPECT_TRUE(platform::VideoMemory().bytes == expectedScreen.bytes) << "the screen differs";
  EXPECT_EQ(fs::file_size(history_), 200u * 77);
}

}  // namespace
}  // namespace history
