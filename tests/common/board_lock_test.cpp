// The board lock: one holder at a time, whoever asks (another object in the
// same process, another process), a holder named by its process, kept across
// the atomic rewrites of vs6.dat, and let go when the holder ends.
#include "common/board_lock.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "common/news_file.h"
#include "support/file_bytes.h"
#include "support/open_descriptors.h"
#include "support/temp_dir.h"

namespace {

class BoardLockTest : public ::testing::Test {
 protected:
  support::TempDir temp_{"vs6lock"};
  support::CurrentDir here_{temp_.path()};
};

TEST_F(BoardLockTest, OneHolderAtATimeAndTheHolderIsNamed) {
  auto first = common::BoardLock::TryTake("vs6");
  ASSERT_TRUE(first);
  EXPECT_FALSE(common::BoardLock::TryTake("vsnews"));
  const common::BoardLockHolder holder = common::BoardLock::Holder();
  EXPECT_EQ(holder.pid, getpid());
  EXPECT_EQ(holder.program, "vs6");
  EXPECT_EQ(holder.Describe(), "process " + std::to_string(getpid()) + " (vs6)");
  EXPECT_TRUE(std::filesystem::exists("vs6.lck"));
  first.reset();
  // Let go, the board folder holds what it held before.
  EXPECT_FALSE(std::filesystem::exists("vs6.lck"));
  EXPECT_TRUE(common::BoardLock::TryTake("vsnews"));
  EXPECT_TRUE(temp_.Names().empty());
}

// Whatever is done to vs6.lck while the board is held lets no second writer
// in; and something there that is no lock file holds every writer off, and
// is left for the operator to see.
TEST_F(BoardLockTest, NothingDoneToTheLockFileLetsASecondWriterIn) {
  namespace fs = std::filesystem;
  struct Case {
    const char* what;
    void (*tamper)();
    bool holdsAfterwards;  // what was put there stops writers once the holder is gone
  } cases[] = {
      {"removed", [] { fs::remove("vs6.lck"); }, false},
      {"replaced by a file", [] { fs::remove("vs6.lck"), support::WriteFile("vs6.lck", "1 other\n"); }, false},
      {"replaced by a folder", [] { fs::remove("vs6.lck"), fs::create_directory("vs6.lck"); }, true},
      {"replaced by a link", [] { fs::remove("vs6.lck"), fs::create_symlink("elsewhere", "vs6.lck"); }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    {
      auto held = common::BoardLock::TryTake("vs6");
      ASSERT_TRUE(held);
      c.tamper();
      EXPECT_FALSE(common::BoardLock::TryTake("vsnews"));
    }
    EXPECT_FALSE(fs::exists("elsewhere")) << "nothing made at a link's target";
    EXPECT_EQ(fs::exists(fs::symlink_status("vs6.lck")), c.what != std::string("removed"))
        << "the holder removes only its own file";
    EXPECT_EQ(!common::BoardLock::TryTake("vsnews"), c.holdsAfterwards);
    if (c.holdsAfterwards) {
      EXPECT_NE(common::BoardLock::Holder().Describe().find("at vs6.lck that is no lock file"), std::string::npos)
          << common::BoardLock::Holder().Describe();
    }
    fs::remove_all("vs6.lck");
  }
}

TEST_F(BoardLockTest, TheLockOutlivesTheRewritesOfTheDatabase) {
  auto lock = common::BoardLock::TryTake("vs6");
  ASSERT_TRUE(lock);
  common::NewsTable table;
  table.ItemCount = 1;
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(common::SaveNewsTable("vs6.dat", table).ok());
  EXPECT_FALSE(common::BoardLock::TryTake("vsnews"));
}

TEST_F(BoardLockTest, AnotherProcessIsRefusedWhileHeldAndGetsItWhenTheHolderEnds) {
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    auto lock = common::BoardLock::TryTake("vs6");
    const char c = lock ? 'y' : 'n';
    [[maybe_unused]] ssize_t n = write(ready[1], &c, 1);
    usleep(300 * 1000);
    _exit(0);  // the lock goes with the process
  }
  close(ready[1]);
  char c = 0;
  ASSERT_EQ(read(ready[0], &c, 1), 1);
  close(ready[0]);
  ASSERT_EQ(c, 'y');
  EXPECT_FALSE(common::BoardLock::TryTake("vsnews"));
  EXPECT_EQ(common::BoardLock::Holder().pid, child);
  // Waiting long enough sees it let go.
  const auto start = std::chrono::steady_clock::now();
  EXPECT_TRUE(common::BoardLock::Take("vsnews", 5.0));
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(4));
  int status = 0;
  waitpid(child, &status, 0);
}

// An editor run by one user and a script run by another: the second cannot
// write the first one's lock file, but must still find the board held.
TEST_F(BoardLockTest, AnotherUsersHeldLockStillGuardsTheBoard) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to run the second user";
  std::filesystem::permissions(temp_.path(), std::filesystem::perms::all);
  const auto held = common::BoardLock::TryTake("vs6");
  ASSERT_TRUE(held);
  int answer[2];
  ASSERT_EQ(pipe(answer), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    char c = 'x';
    if (setgid(65534) == 0 && setuid(65534) == 0) c = common::BoardLock::TryTake("vsnews") ? 'y' : 'n';
    [[maybe_unused]] ssize_t n = write(answer[1], &c, 1);
    _exit(0);
  }
  close(answer[1]);
  char c = 0;
  ASSERT_EQ(read(answer[0], &c, 1), 1);
  close(answer[0]);
  int status = 0;
  waitpid(child, &status, 0);
  EXPECT_EQ(c, 'n') << "the other user was given the board";
}

TEST_F(BoardLockTest, AWaitThatRunsOutIsRefused) {
  auto lock = common::BoardLock::TryTake("vs6");
  ASSERT_TRUE(lock);
  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(common::BoardLock::Take("vsnews", 0.2));
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(200));
}

TEST_F(BoardLockTest, ALockFileThatSaysNothingUsefulNamesNoProcess) {
  for (const char* text : {"", "garbage\n", "12 <script>\n"}) {
    SCOPED_TRACE(text);
    FILE* f = fopen("vs6.lck", "w");
    ASSERT_TRUE(f);
    fputs(text, f);
    fclose(f);
    const auto holder = common::BoardLock::Holder();
    EXPECT_TRUE(holder.program.empty());
    EXPECT_EQ(holder.Describe().find('<'), std::string::npos);
  }
}

// Each way of taking the lock, refused or held, moved or let go, keeps only
// the descriptors of the lock it holds: the editor takes it once a run, but
// vsnews in a loop of a script and the door once per caller.
TEST_F(BoardLockTest, EveryWayThroughLetsGoOfItsDescriptors) {
  namespace fs = std::filesystem;
  struct Case {
    const char* what;
    void (*run)();
  };
  const Case cases[] = {
      {"taken and let go", [] { ASSERT_TRUE(common::BoardLock::TryTake("vs6")); }},
      {"refused: held",
       [] {
         const auto held = common::BoardLock::TryTake("vs6");
         ASSERT_TRUE(held);
         EXPECT_FALSE(common::BoardLock::TryTake("vsnews"));
         EXPECT_EQ(common::BoardLock::Holder().pid, getpid());
       }},
      {"refused: a folder at vs6.lck",
       [] {
         fs::create_directory("vs6.lck");
         EXPECT_FALSE(common::BoardLock::TryTake("vs6"));
         fs::remove("vs6.lck");
       }},
      {"refused: no such folder", [] { EXPECT_FALSE(common::BoardLock::TryTake("vs6", "missing")); }},
      {"moved, then let go",
       [] {
         auto first = common::BoardLock::TryTake("vs6");
         ASSERT_TRUE(first);
         common::BoardLock moved = std::move(*first);
         first.reset();
         EXPECT_FALSE(common::BoardLock::TryTake("vsnews"));
         fs::create_directory("other");
         auto other = common::BoardLock::TryTake("vs6", "other");
         ASSERT_TRUE(other);
         moved = std::move(*other);  // the first lock goes
         EXPECT_TRUE(common::BoardLock::TryTake("vsnews"));
         other.reset();
       }},
  };
  for (const Case& c : cases) {
    const size_t before = support::OpenDescriptors();
    c.run();
    EXPECT_EQ(support::OpenDescriptors(), before) << c.what;
    EXPECT_FALSE(fs::exists("vs6.lck")) << c.what;
  }
}

}  // namespace
