// The board lock as the programs use it: an interactive vs6 holds it for its
// whole run, so a second one, /D and vs5to6 are refused and say who has the
// board, while /W still writes the bulletins.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>

#include "common/board_lock.h"
#include "common/config_file.h"
#include "common/exit_codes.h"
#include "common/news_file.h"
#include "support/board_files.h"
#include "support/file_bytes.h"
#include "support/shell.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using support::ReadFile;
using support::WriteFile;

struct Outcome {
  int code;
  std::string err;
};

class BoardLockRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directory(board_);
    WriteFile(board_ / "config.dat", support::Bytes(support::SampleConfig().Encode()));
    WriteFile(board_ / "vs6.hlp", "help\n");
    common::NewsTable table;
    table.ItemCount = 2;
    table.Item(1).Header = "One";
    table.Item(2).Header = "Two";
    ASSERT_TRUE(common::SaveNewsTable((board_ / "vs6.dat").string(), table).ok());
    news_ = ReadFile(board_ / "vs6.dat");
  }

  // Runs a program of the build in the board folder with its arguments, stdin
  // from `input`.
  Outcome Program(const std::string& program, const std::string& args, const std::string& input = "") {
    WriteFile(root_ / "in", input);
    const std::string script =
        "cd '" + board_.string() + "' || exit 99\nVS6_KEYS_FROM_STDIN=1 exec timeout 20 '" VS_BIN_DIR "/" + program +
        "' " + args + " < '" + (root_ / "in").string() + "' > /dev/null 2> '" + (root_ / "err").string() + "'";
    Outcome o;
    o.code = support::RunBash(script);
    o.err = ReadFile(root_ / "err");
    return o;
  }

  // The board taken as a running editor would take it (this process holds it).
  std::optional<common::BoardLock> HoldAsEditor() { return common::BoardLock::TryTake("vs6", board_.string()); }

  support::TempDir temp_{"vs6lockrun"};
  const fs::path root_ = temp_.path();
  const fs::path board_ = root_ / "board";
  std::string news_;
};

TEST_F(BoardLockRunTest, ASecondEditorSaysWhichProcessHasTheBoardAndEndsAsBusy) {
  // The first editor: a full-screen run without a terminal, waiting for keys on
  // a pipe that stays open until the test closes it.
  const std::string start =
      "cd '" + board_.string() + "' && VS6_KEYS_FROM_STDIN=1 exec '" VS_BIN_DIR "/vs6' > /dev/null 2>&1";
  FILE* first = popen(start.c_str(), "we");  // no later child keeps its input open
  ASSERT_TRUE(first);
  long firstPid = 0;
  for (int i = 0; i < 500 && firstPid == 0; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    if (!common::BoardLock::TryTake("test", board_.string())) firstPid = common::BoardLock::Holder(board_.string()).pid;
  }
  ASSERT_NE(firstPid, 0) << "the first editor never took the board";

  const Outcome second = Program("vs6", "");
  EXPECT_EQ(second.code, common::kExitBoardBusy);
  EXPECT_EQ(second.err, "vs6: this board is in use by process " + std::to_string(firstPid) +
                            " (vs6);\nvs6: one editor at a time (vs6 /V shows the bulletins meanwhile).\n");

  // Removing vs6.lck, or putting a folder in its place, lets no second editor in.
  fs::remove(board_ / "vs6.lck");
  EXPECT_EQ(Program("vs6", "").code, common::kExitBoardBusy) << "vs6.lck removed";
  fs::create_directory(board_ / "vs6.lck");
  EXPECT_EQ(Program("vs6", "").code, common::kExitBoardBusy) << "a folder at vs6.lck";
  fs::remove(board_ / "vs6.lck");

  // /W reads without waiting for it.
  const Outcome write = Program("vs6", "/W");
  EXPECT_EQ(write.code, 0);
  EXPECT_TRUE(fs::exists(board_ / "NEWS.ASC"));

  // The end of its input ends the first editor; the board is free again.
  EXPECT_EQ(support::ExitCode(pclose(first)), 0);
  EXPECT_TRUE(common::BoardLock::TryTake("test", board_.string()));
  EXPECT_EQ(ReadFile(board_ / "vs6.dat"), news_);
}

TEST_F(BoardLockRunTest, DeleteAllRefusesWhileAnEditorRunsAndSaysWhy) {
  auto editor = HoldAsEditor();
  ASSERT_TRUE(editor);
  const Outcome o = Program("vs6", "/D", "Y");
  EXPECT_EQ(o.code, common::kExitBoardBusy);
  EXPECT_NE(o.err.find("process " + std::to_string(getpid()) + " (vs6)"), std::string::npos) << o.err;
  EXPECT_NE(o.err.find("/D deletes nothing"), std::string::npos) << o.err;
  EXPECT_EQ(ReadFile(board_ / "vs6.dat"), news_);

  editor.reset();
  EXPECT_EQ(Program("vs6", "/D", "Y").code, 0);
  EXPECT_FALSE(fs::exists(board_ / "vs6.dat"));
}

TEST_F(BoardLockRunTest, TheConverterRefusesWhileAnEditorRunsAndConvertsNothing) {
  WriteFile(board_ / "vs5.dat", std::string(1230, '\0'));
  auto editor = HoldAsEditor();
  ASSERT_TRUE(editor);
  const Outcome o = Program("vs5to6", "", "O");
  EXPECT_EQ(o.code, common::kExitBoardBusy);
  EXPECT_NE(o.err.find("process " + std::to_string(getpid()) + " (vs6)"), std::string::npos) << o.err;
  EXPECT_NE(o.err.find("nothing was converted"), std::string::npos) << o.err;
  EXPECT_EQ(ReadFile(board_ / "vs6.dat"), news_);

  editor.reset();
  EXPECT_EQ(Program("vs5to6", "", "O").code, 0);
  EXPECT_EQ(ReadFile(board_ / "vs6.dat").size(), 1469u);
}

}  // namespace
