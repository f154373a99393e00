// vs5to6 when vs5.dat or vs6.dat is not a file it can read: a FIFO, a socket
// or a folder, or a file the user may not read. Each is refused with the
// banner and one line naming it (exit 1); none blocks; vs6.dat is never
// written over unread.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "legacy_records.h"
#include "support/file_bytes.h"
#include "support/odd_files.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using support::OddKind;

class Vs5to6HostileFiles : public ::testing::Test {
 protected:
  void SetUp() override { fs::create_directory(board_); }
  support::TempDir temp_{"vs5to6hostile"};
  const fs::path board_ = temp_.path() / "board";
};

TEST_F(Vs5to6HostileFiles, SomethingOtherThanAFileAtEitherNameIsRefusedWithoutBlocking) {
  const std::string legacy = vstest::LegacyRecord(1, "Header");
  for (const char* name : {"vs5.dat", "vs6.dat"}) {
    for (const OddKind kind : {OddKind::Fifo, OddKind::Socket, OddKind::Folder}) {
      fs::remove_all(board_);
      fs::create_directory(board_);
      support::WriteFile(board_ / "vs5.dat", legacy);
      ASSERT_TRUE(support::MakeOdd(board_ / name, kind));
      const auto r = support::RunInFolder(board_, "vs5to6", "", "o");
      const std::string what = std::string(name) + " as " + support::OddKindName(kind);
      EXPECT_FALSE(r.Hung()) << what;
      EXPECT_EQ(r.code, 1) << what << "\n" << r.out;
      EXPECT_NE(r.out.find("ERROR!!!"), std::string::npos) << what;
      EXPECT_NE(r.out.find(std::string(name) + " is " + support::OddKindName(kind) + ", not a file"), std::string::npos)
          << what << "\n"
          << r.out;
      EXPECT_EQ(r.out.find("was not found"), std::string::npos) << what;
      EXPECT_EQ(r.out.find("Do you wish"), std::string::npos) << what;
      // Nothing made: no vs6.dat where there was none, no temporary.
      std::vector<std::string> names{"vs5.dat"};
      if (std::string(name) == "vs6.dat") names.push_back("vs6.dat");
      EXPECT_EQ(support::SortedNames(board_), names) << what;
    }
  }
}

TEST_F(Vs5to6HostileFiles, FilesThatMayNotBeReadAreReportedAndNeverWrittenOver) {
  const std::string legacy = vstest::LegacyRecord(1, "Header");
  for (const char* name : {"vs5.dat", "vs6.dat"}) {
    fs::remove_all(board_);
    fs::create_directory(board_);
    support::WriteFile(board_ / "vs5.dat", legacy);
    support::WriteFile(board_ / "vs6.dat", "the board's news");
    support::OpenToOrdinaryUser(board_);
    support::OwnedByOrdinaryUser(board_ / "vs5.dat", 0644);
    support::OwnedByOrdinaryUser(board_ / "vs6.dat", 0644);
    support::OwnedByOrdinaryUser(board_ / name, 0200);
    const auto r = support::RunInFolder(board_, "vs5to6", "", "o", true);
    EXPECT_FALSE(r.Hung()) << name;
    EXPECT_EQ(r.code, 1) << name << "\n" << r.out;
    EXPECT_NE(r.out.find(std::string(name) + " cannot be read: Permission denied"), std::string::npos) << name << "\n"
                                                                                                       << r.out;
    EXPECT_EQ(support::ReadWhateverTheMode(board_ / "vs6.dat"), "the board's news") << name;
    EXPECT_EQ(support::ReadWhateverTheMode(board_ / "vs5.dat"), legacy) << name;
  }
}

}  // namespace
