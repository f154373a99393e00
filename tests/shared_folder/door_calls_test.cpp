// The door's record of the callers, vsnews-calls.dat, in a board folder that
// a group shares: whichever member of the group runs the door first (a node
// runs as the board software's user, another as the sysop), the others read
// and rewrite it after, whatever their umask. Users are numeric ids under
// setpriv, which needs root; the test skips otherwise.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/config_file.h"
#include "common/news_file.h"
#include "support/board_files.h"
#include "support/file_bytes.h"
#include "support/shell.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using support::ShellQuote;

constexpr gid_t kBbs = 3101;
struct Member {
  const char* who;
  uid_t uid;
  gid_t gid;   // its own group
  bool inBbs;  // bbs as a supplementary group (else it is its own)
};
const Member kAlice{"alice, the sysop", 2101, kBbs, false};
const Member kBob{"bob, in bbs besides his own group", 2102, 3102, true};
const Member kBbsd{"the board software's user", 2103, kBbs, false};

class DoorCallsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (geteuid() != 0) GTEST_SKIP() << "running the door as other users needs root";
    fs::permissions(temp_.path(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                      fs::perms::others_read | fs::perms::others_exec);
    fs::create_directory(board_);
    // The sysop's folder, shared with the group; no set-group-id bit, so a
    // new file would take its maker's own group unless given the folder's.
    ASSERT_EQ(chown(board_.c_str(), kAlice.uid, kBbs), 0);
    ASSERT_EQ(chmod(board_.c_str(), 0775), 0);
    for (const auto& [name, bytes] : {std::pair{"config.dat", support::Bytes(support::SampleConfig().Encode())},
                                      std::pair{"vs6.dat", support::NewsRecords(2)}}) {
      support::WriteFile(board_ / name, bytes);
      ASSERT_EQ(chown((board_ / name).c_str(), kAlice.uid, kBbs), 0);
      ASSERT_EQ(chmod((board_ / name).c_str(), 0664), 0);
    }
    support::WriteFile(temp_.path() / "keys", "\r\r\r");
  }

  // The door for `caller`, as `m` under umask 077, keys from a file.
  int Door(const Member& m, const std::string& caller) {
    const std::string groups = m.inBbs ? " --groups=" + std::to_string(kBbs) : " --clear-groups";
    const std::string command = "umask 077; setpriv --reuid=" + std::to_string(m.uid) +
                                " --regid=" + std::to_string(m.gid) + groups + " " + ShellQuote(VS_BIN_DIR "/vsnews") +
                                " door --caller " + ShellQuote(caller);
    return support::RunBash("cd " + ShellQuote(board_.string()) + " && " + command + " < " +
                            ShellQuote((temp_.path() / "keys").string()) + " > /dev/null 2> " +
                            ShellQuote((temp_.path() / "err").string()));
  }
  std::string Err() const { return support::ReadFile(temp_.path() / "err"); }

  support::TempDir temp_{"vs_doorcalls"};
  const fs::path board_ = temp_.path() / "board";
};

TEST_F(DoorCallsTest, EveryMemberOfTheGroupRecordsItsCallersWhoeverMadeTheFile) {
  const std::vector<const Member*> order = {&kBob, &kBbsd, &kAlice, &kBob};
  std::vector<std::string> callers;
  for (const Member* m : order) {
    SCOPED_TRACE(m->who);
    const std::string caller = "caller " + std::to_string(callers.size() + 1);
    ASSERT_EQ(Door(*m, caller), 0) << Err();
    callers.push_back(caller);
    struct stat st {};
    ASSERT_EQ(stat((board_ / "vsnews-calls.dat").c_str(), &st), 0);
    EXPECT_EQ(st.st_gid, kBbs);
    EXPECT_EQ(st.st_mode & 0777, 0660u);
    // Every call so far is in it.
    const std::string calls = support::ReadFile(board_ / "vsnews-calls.dat");
    for (const std::string& c : callers) {
      std::string key = "u:" + c;
      key.replace(key.find(' '), 1, "%20");
      EXPECT_NE(calls.find(key), std::string::npos) << key << " in\n" << calls;
    }
  }
}

#ifdef VS_NO_LOCKS_LIBRARY
// A file system that keeps no locks gives two doors no way to take turns at
// the file: the door shows the news and records nothing, rather than write
// without the lock and lose the other node's call.
TEST_F(DoorCallsTest, AFileThatCannotBeLockedTakesNoRecord) {
  const std::string run =
      "cd " + ShellQuote(board_.string()) + " && env LD_PRELOAD=" + ShellQuote(VS_NO_LOCKS_LIBRARY) + " " +
      ShellQuote(VS_BIN_DIR "/vsnews") + " door --caller Joe < " + ShellQuote((temp_.path() / "keys").string()) +
      " > " + ShellQuote((temp_.path() / "out").string()) + " 2> " + ShellQuote((temp_.path() / "err").string());
  EXPECT_EQ(support::RunBash(run), 1) << Err();
  EXPECT_NE(support::ReadFile(temp_.path() / "out"), "") << "the news is shown all the same";
  EXPECT_NE(Err().find("cannot be locked"), std::string::npos) << Err();
  const std::string calls =
      fs::exists(board_ / "vsnews-calls.dat") ? support::ReadFile(board_ / "vsnews-calls.dat") : "";
  EXPECT_EQ(calls.find("u:Joe"), std::string::npos) << calls;
}
#endif

}  // namespace
