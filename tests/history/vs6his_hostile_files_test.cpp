// vs6his on a vs6his.dat that is not a file it can read: a FIFO, a socket or a
// folder, or a file the user may not read. None is "not found" (exit 2): each
// is a file error with its DOS error number, named in one line, and no run
// blocks on it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "history_records.h"
#include "support/file_bytes.h"
#include "support/odd_files.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using support::OddKind;

class Vs6hisHostileFiles : public ::testing::Test {
 protected:
  void SetUp() override { fs::create_directory(board_); }
  support::TempDir temp_{"vs6hishostile"};
  const fs::path board_ = temp_.path() / "board";
};

TEST_F(Vs6hisHostileFiles, SomethingOtherThanAFileIsAFileErrorNotMissing) {
  for (const char* args : {"/W", "/D30", "/P", "/X"}) {
    for (const OddKind kind : {OddKind::Fifo, OddKind::Socket, OddKind::Folder}) {
      ASSERT_TRUE(support::MakeOdd(board_ / "vs6his.dat", kind));
      const auto r = support::RunInFolder(board_, "vs6his", args);
      const std::string what = std::string(args) + " on " + support::OddKindName(kind);
      EXPECT_FALSE(r.Hung()) << what;
      EXPECT_EQ(r.code, 5) << what << "\n" << r.out;
      EXPECT_NE(r.out.find(std::string("Runtime error 5: ") + support::OddKindName(kind) + ", not a file (vs6his.dat)"),
                std::string::npos)
          << what << "\n"
          << r.out;
      EXPECT_EQ(r.out.find("could not be found"), std::string::npos) << what;
      EXPECT_EQ(support::SortedNames(board_), std::vector<std::string>{"vs6his.dat"}) << what << ": nothing written";
    }
  }
}

TEST_F(Vs6hisHostileFiles, AHistoryThatMayNotBeReadIsReportedWithTheReason) {
  const std::string history = vstest::HistoryRecord(1, 1, 1995, "old") + vstest::HistoryRecord(10, 3, 1995, "young");
  support::WriteFile(board_ / "vs6his.dat", history);
  support::OpenToOrdinaryUser(board_);
  support::OwnedByOrdinaryUser(board_ / "vs6his.dat", 0200);
  for (const char* args : {"/W", "/D30"}) {
    const auto r = support::RunInFolder(board_, "vs6his", args, "", true);
    EXPECT_FALSE(r.Hung()) << args;
    EXPECT_EQ(r.code, 5) << args << "\n" << r.out;
    EXPECT_NE(r.out.find("Runtime error 5: Permission denied (vs6his.dat)"), std::string::npos) << args << "\n"
                                                                                                << r.out;
    EXPECT_EQ(support::ReadWhateverTheMode(board_ / "vs6his.dat"), history) << args;
    EXPECT_EQ(support::SortedNames(board_), std::vector<std::string>{"vs6his.dat"}) << args;
  }
}

}  // namespace
