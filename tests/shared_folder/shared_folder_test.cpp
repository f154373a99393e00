// A board folder shared by a group, as a sysop sets one up on Linux: the
// folder and its files belong to the sysop and the group bbs, a second member
// of bbs edits and runs the jobs, the board software's user (in bbs only)
// reads and appends, root's cron runs the nightly job, and a third member of
// the group plants links. The users need no accounts: the programs are started
// under numeric ids with setpriv. Running as other users needs root; the tests
// skip with a message otherwise.
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "common/board_lock.h"
#include "common/config_file.h"
#include "common/exit_codes.h"
#include "common/news_file.h"
#include "history/history_records.h"
#include "support/board_files.h"
#include "support/file_bytes.h"
#include "support/odd_files.h"
#include "support/reachable_programs.h"
#include "support/shell.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using support::ReadFile;
using support::ShellQuote;
using support::WriteFile;

constexpr uid_t kAlice = 2001;    // the sysop: owns the folder and its files
constexpr uid_t kBob = 2002;      // a second member of bbs; his own group is users
constexpr uid_t kMallory = 2003;  // a third member, who plants links
constexpr uid_t kBbsd = 2004;     // the board software, in bbs only
constexpr gid_t kBbs = 3001;
constexpr gid_t kUsers = 3002;

struct User {
  uid_t uid;
  gid_t gid;
  std::vector<gid_t> groups;
};
const User kRoot{0, 0, {}};
const User kBobUser{kBob, kUsers, {kBbs}};
const User kBbsdUser{kBbsd, kBbs, {}};

using support::NewsRecords;

using vstest::HistoryRecord;

// The ACL that setfacl -m u:bob:rw,u:bbsd:rw gives a file of mode 0640: the
// owning group keeps r--, the mask (the mode's group bits) becomes rw-.
std::string AclWithBbsd() {
  std::string acl;
  auto u32 = [&acl](uint32_t v) {
    for (int i = 0; i < 4; ++i) acl += static_cast<char>((v >> (8 * i)) & 0xFF);
  };
  auto entry = [&](uint16_t tag, uint16_t perm, uint32_t id) {
    acl += static_cast<char>(tag & 0xFF), acl += static_cast<char>(tag >> 8);
    acl += static_cast<char>(perm & 0xFF), acl += static_cast<char>(perm >> 8);
    u32(id);
  };
  u32(2);
  entry(0x01, 6, 0xFFFFFFFF);  // owner rw-
  entry(0x02, 6, kBob);        // user bob rw-
  entry(0x02, 6, kBbsd);       // user bbsd rw-
  entry(0x04, 4, 0xFFFFFFFF);  // owning group r--
  entry(0x10, 6, 0xFFFFFFFF);  // mask rw-
  entry(0x20, 0, 0xFFFFFFFF);  // others ---
  return acl;
}

std::string AccessAcl(const fs::path& file) {
  char buf[512];
  const ssize_t n = lgetxattr(file.c_str(), "system.posix_acl_access", buf, sizeof buf);
  return n < 0 ? std::string() : std::string(buf, static_cast<size_t>(n));
}

struct Owner {
  uid_t uid = 0;
  gid_t gid = 0;
  mode_t mode = 0;
  bool operator==(const Owner&) const = default;
};
Owner OwnerOf(const fs::path& file) {
  struct stat st {};
  if (lstat(file.c_str(), &st) != 0) return {};
  return {st.st_uid, st.st_gid, st.st_mode & 07777};
}
std::ostream& operator<<(std::ostream& os, const Owner& o) {
  return os << o.uid << ":" << o.gid << " 0" << std::oct << o.mode << std::dec;
}

class SharedFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    if (geteuid() != 0) GTEST_SKIP() << "running the programs as other users needs root";
    fs::permissions(temp_.path(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                      fs::perms::others_read | fs::perms::others_exec);
    fs::create_directory(board_);
    Give(board_, kAlice, kBbs, 0775);
    common::ConfigRecord config = support::SampleConfig();
    config.HistoryOn = 1;
    BoardFile("config.dat", support::Bytes(config.Encode()));
    BoardFile("vs6.hlp", "@topic 1 Main menu\nhelp\n");
    BoardFile("vs6.dat", NewsRecords(2));
    BoardFile("vs6his.dat", HistoryRecord(1, 1, 1990, "old") + HistoryRecord(1, 3, 1995, "young"));
  }

  static void Give(const fs::path& p, uid_t uid, gid_t gid, mode_t mode) {
    ASSERT_EQ(lchown(p.c_str(), uid, gid), 0) << p;
    if (!fs::is_symlink(p)) {
      ASSERT_EQ(chmod(p.c_str(), mode), 0) << p;
    }
  }
  // A file of the board as the sysop made it: alice:bbs 0660.
  void BoardFile(const std::string& name, const std::string& bytes, mode_t mode = 0660) {
    WriteFile(B(name), bytes);
    Give(B(name), kAlice, kBbs, mode);
  }
  // A link at a board name, made by `owner`.
  void Link(const std::string& name, const fs::path& target, uid_t owner) {
    fs::remove(B(name));
    fs::create_symlink(target, B(name));
    ASSERT_EQ(lchown(B(name).c_str(), owner, kBbs), 0);
  }
  fs::path B(const std::string& name) const { return board_ / name; }

  // "<program> <args>" (one of ours) in the board's folder as `who`, from a
  // copy that `who` can start wherever the build lies.
  support::ProgramOutcome Run(const User& who, const std::string& program, const std::string& args,
                              const std::string& input = "") const {
    const std::string path = support::ReachablePrograms::Path(program);
    if (path.empty()) ADD_FAILURE() << "no copy of " << program << " that every user can start";
    return RunCommand(who, ShellQuote(path) + " " + args, input);
  }
  // A shell command in the board's folder as `who`, killed after 20 seconds.
  // The editor's menus read their keys from the input (empty unless given),
  // as a script's.
  support::ProgramOutcome RunCommand(const User& who, const std::string& line, const std::string& input = "") const {
    const fs::path in = temp_.path() / "stdin.txt", out = temp_.path() / "out.txt";
    WriteFile(in, input);
    std::string command = "timeout -s KILL 20 " + line;
    if (who.uid != 0) {
      std::string groups;
      for (const gid_t g : who.groups) groups += (groups.empty() ? "" : ",") + std::to_string(g);
      command = "setpriv --reuid=" + std::to_string(who.uid) + " --regid=" + std::to_string(who.gid) +
                (groups.empty() ? " --clear-groups " : " --groups=" + groups + " ") + command;
    }
    support::ProgramOutcome o;
    o.code = support::RunBash("cd " + ShellQuote(board_.string()) +
                              " || exit 99; export PATH=/usr/bin:/bin VS6_KEYS_FROM_STDIN=1; " + command + " < " +
                              ShellQuote(in.string()) + " > " + ShellQuote(out.string()) + " 2>&1");
    o.out = ReadFile(out);
    return o;
  }

  support::TempDir temp_{"vs_shared"};
  const fs::path board_ = temp_.path() / "board";
};

// Every kind of rewrite, by bob (not the owner, a member of bbs by a
// supplementary group): the file stays in bbs with its mode and its ACL, so
// bbsd can still read and append. Root's rewrite keeps alice as the owner too.
TEST_F(SharedFolder, EachRewriteByAGroupMemberKeepsGroupModeAndAcl) {
  struct Case {
    const char* what;
    const char* program;
    const char* args;
    const char* file;
  } cases[] = {
      {"the editor's start-up save", "vs6", "", "vs6.dat"},
      {"the bulletins", "vs6", "/W", "NEWS.ANS"},
      {"the purge", "vs6his", "/D30", "vs6his.dat"},
      {"the listings", "vs6his", "/W", "NEWSHIS.ASC"},
  };
  for (const bool withAcl : {false, true}) {
    for (const User& writer : {kBobUser, kRoot}) {
      for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.what) + (withAcl ? " with an ACL" : "") + (writer.uid ? " by bob" : " by root"));
        SetUp();
        if (!fs::exists(B(c.file))) BoardFile(c.file, "old bytes\r\n");
        if (withAcl) {
          ASSERT_EQ(chmod(B(c.file).c_str(), 0640), 0);
          const std::string acl = AclWithBbsd();
          ASSERT_EQ(setxattr(B(c.file).c_str(), "system.posix_acl_access", acl.data(), acl.size(), 0), 0);
        }
        const Owner before = OwnerOf(B(c.file));
        const std::string aclBefore = AccessAcl(B(c.file));
        // Held open, the old inode is not reused (a second name for it would
        // be one that root does not read).
        const support::HeldFile held(B(c.file));
        const auto r = Run(writer, c.program, c.args);
        ASSERT_EQ(r.code, 0) << r.out;
        ASSERT_FALSE(held.IsAt(B(c.file))) << "the file was rewritten";
        const Owner after = OwnerOf(B(c.file));
        EXPECT_EQ(after.gid, kBbs) << after;
        EXPECT_EQ(after.mode, before.mode) << after;
        EXPECT_EQ(after.uid, writer.uid == 0 ? kAlice : kBob) << after;
        EXPECT_EQ(AccessAcl(B(c.file)), aclBefore);
        // The board software can still read what was written.
        EXPECT_EQ(RunCommand(kBbsdUser, "cat " + ShellQuote(B(c.file).string()) + " >/dev/null").code, 0);
        fs::remove_all(board_);
      }
    }
  }
}

// A writer who is not in the file's group cannot keep it: the save works and
// the run says so in one line, whichever program rewrote the file.
TEST_F(SharedFolder, AGroupThatCannotBeKeptIsToldInOneLine) {
  struct Case {
    const char* program;
    const char* args;
    const char* input;
    const char* file;  // rewritten, as the program names it
  } cases[] = {
      {"vs6", "/W", "", "NEWS.ANS"},         {"vs6his", "/W", "", "NEWSHIS.ASC"}, {"vs6his", "/D30", "", "vs6his.dat"},
      {"vsnews", "delete 1", "", "vs6.dat"}, {"vs5to6", "", "O", "vs6.dat"},
  };
  const User outsider{kBbsd + 10, kUsers, {}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.program) + " " + c.args);
    fs::remove_all(board_);
    SetUp();
    ASSERT_EQ(chmod(board_.c_str(), 0777), 0);
    for (const char* name : {"config.dat", "vs6.hlp", "vs6.dat", "vs6his.dat"})
      ASSERT_EQ(chmod(B(name).c_str(), 0666), 0);
    BoardFile("NEWS.ANS", "old", 0666);
    BoardFile("NEWSHIS.ASC", "old", 0666);
    BoardFile("vs5.dat", std::string(1230, 'x'), 0666);
    const auto r = Run(outsider, c.program, c.args, c.input);
    EXPECT_EQ(r.code, 0) << r.out;
    EXPECT_EQ(OwnerOf(B(c.file)).gid, kUsers);
    const std::string line = std::string(c.file) + ": the new file could not be given back to group 3001";
    const size_t at = r.out.find(line);
    EXPECT_NE(at, std::string::npos) << r.out;
    EXPECT_EQ(r.out.find(line, at + 1), std::string::npos) << "one line: " << r.out;
  }
}

// The programs' own names as links made by mallory, aimed at a root file or at
// nothing: root's runs never write, create or read through them.
TEST_F(SharedFolder, AnOwnNameAsALinkLeavesItsTargetUntouchedWhenRootRuns) {
  const fs::path victim = temp_.path() / "root-only";
  const fs::path planted = temp_.path() / "cron.d-job";
  struct Case {
    const char* name;
    bool dangling;
    const char* program;
    const char* args;
    int items;  // records in vs6.dat
  } cases[] = {
      {"vs6his.dat", false, "vs6", "", 2},
      {"vs6his.dat", true, "vs6", "", 2},
      {"vs6his.dat", false, "vs6his", "/D30 /W", 2},
      {"vs6.lck", false, "vs6", "", 2},
      {"vs6.lck", true, "vs6", "", 2},
      {"vs6.dat.bak", true, "vs6", "", 31},
      {"vs6.dat.bak", false, "vs6", "", 31},
      {"vs6-unsaved.txt", false, "vs6", "", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + (c.dangling ? " (dangling)" : "") + " with " + c.program + " " + c.args);
    SetUp();
    BoardFile("vs6.dat", NewsRecords(c.items));
    WriteFile(victim, "root's own bytes\n");
    ASSERT_EQ(chmod(victim.c_str(), 0600), 0);
    fs::remove(planted);
    Link(c.name, c.dangling ? planted : victim, kMallory);
    const auto r = Run(kRoot, c.program, c.args);
    EXPECT_FALSE(r.Hung()) << r.out;
    EXPECT_EQ(ReadFile(victim), "root's own bytes\n");
    EXPECT_FALSE(fs::exists(planted)) << "nothing is created at a link's target";
    EXPECT_TRUE(fs::is_symlink(B(c.name))) << "the link is left for the operator to see";
    fs::remove_all(board_);
  }
}

// An operator's name (a bulletin) that is a link: followed when the folder's
// owner or the running user made it, refused with one line naming the link's
// owner when anyone else did.
TEST_F(SharedFolder, AnOperatorsNameAsALinkIsFollowedOnlyForItsOwnerOrTheFolders) {
  const fs::path display = temp_.path() / "display";
  struct Case {
    uid_t linkOwner;
    const User* runner;
    bool followed;
  } cases[] = {
      {kAlice, &kRoot, true},     // the folder's owner linked the bulletin into the display folder
      {kBob, &kBobUser, true},    // the running user's own link
      {kMallory, &kRoot, false},  // another member's link
      {kMallory, &kBobUser, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("link by " + std::to_string(c.linkOwner) + ", run by " + std::to_string(c.runner->uid));
    SetUp();
    fs::remove_all(display);
    fs::create_directory(display);
    Give(display, kAlice, kBbs, 0775);
    WriteFile(display / "NEWS.ANS", "shown bulletin");
    Give(display / "NEWS.ANS", kAlice, kBbs, 0660);
    Link("NEWS.ANS", display / "NEWS.ANS", c.linkOwner);
    const auto r = Run(*c.runner, "vs6", "/W");
    EXPECT_TRUE(fs::is_symlink(B("NEWS.ANS")));
    if (c.followed) {
      EXPECT_EQ(r.code, 0) << r.out;
      EXPECT_NE(ReadFile(display / "NEWS.ANS"), "shown bulletin") << "the bulletin was written through the link";
    } else {
      EXPECT_NE(r.code, 0) << r.out;
      EXPECT_EQ(ReadFile(display / "NEWS.ANS"), "shown bulletin");
      EXPECT_NE(r.out.find("NEWS.ANS"), std::string::npos) << r.out;
      EXPECT_NE(r.out.find("uid 2003"), std::string::npos) << "the link's owner is named: " << r.out;
    }
    fs::remove_all(board_);
  }
}

// Nothing at vs6.lck can switch the lock off, and the editor holds the board
// before it reads anything: a held board stops it before config.dat is read.
TEST_F(SharedFolder, TheLockHoldsWhateverIsDoneToItsFile) {
  const std::string news = ReadFile(B("vs6.dat"));
  {
    auto held = common::BoardLock::TryTake("vs6", board_.string());
    ASSERT_TRUE(held);
    fs::remove(B("vs6.lck"));
    const auto removed = Run(kBobUser, "vs6", "");
    EXPECT_EQ(removed.code, common::kExitBoardBusy) << removed.out;
    WriteFile(B("vs6.lck"), "");
    ASSERT_EQ(lchown(B("vs6.lck").c_str(), kMallory, kBbs), 0);
    EXPECT_EQ(Run(kBobUser, "vs6", "").code, common::kExitBoardBusy) << "a new file in its place";
    fs::remove(B("config.dat"));
    const auto unread = Run(kBobUser, "vs6", "");
    EXPECT_EQ(unread.code, common::kExitBoardBusy) << "refused before config.dat is looked for: " << unread.out;
    EXPECT_NE(unread.out.find("in use"), std::string::npos) << unread.out;
  }
  EXPECT_EQ(ReadFile(B("vs6.dat")), news);
  SetUp();
  for (const bool folder : {true, false}) {
    fs::remove_all(B("vs6.lck"));
    if (folder) {
      fs::create_directory(B("vs6.lck"));
    } else {
      Link("vs6.lck", temp_.path() / "elsewhere", kMallory);
    }
    const auto r = Run(kRoot, "vs6", "");
    EXPECT_EQ(r.code, common::kExitBoardBusy) << r.out;
    EXPECT_NE(r.out.find("vs6.lck"), std::string::npos) << r.out;
    EXPECT_FALSE(fs::exists(temp_.path() / "elsewhere"));
    EXPECT_EQ(ReadFile(B("vs6.dat")), news);
  }
}

}  // namespace
