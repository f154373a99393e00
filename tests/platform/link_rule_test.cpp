// The link rule at every open, the temporaries that killed writers leave, and
// outside bytes in the file messages.
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/atomic_file.h"
#include "platform/descriptor.h"
#include "platform/dos_errors.h"
#include "platform/file_probe.h"
#include "platform/files.h"
#include "platform/link_rule.h"
#include "temp_dir.h"

namespace platform {
namespace {

namespace fs = std::filesystem;
using testing::TempDirTest;

constexpr uid_t kFolderOwner = 2001;
constexpr uid_t kOtherMember = 2003;

class LinkRule : public TempDirTest {
 protected:
  // A link at `name` to `target`, made by `owner` (needs root for another uid).
  static void Link(const std::string& name, const std::string& target, uid_t owner) {
    fs::create_symlink(target, name);
    ASSERT_EQ(lchown(name.c_str(), owner, static_cast<gid_t>(-1)), 0);
  }
  // What each opener does with the name: true when it went through the link.
  struct Seen {
    bool probed, read, opened, rewritten;
  };
  static Seen Try(const std::string& name) {
    Seen s{};
    const FileProbe probe = ProbeFile(name);
    s.probed = probe.kind != FileKind::RefusedLink;
    s.read = ReadWholeFile(name).has_value();
    try {
      const Descriptor opened = OpenUnderLinkRule(name, O_RDWR);
      s.opened = true;
    } catch (const IoError&) {}
    try {
      AtomicFile f(name);
      f.Put("written");
      EXPECT_EQ(f.Commit(), "");
      s.rewritten = true;
    } catch (const IoError&) {}
    return s;
  }
};

TEST(LinkRuleNames, TheProgramsOwnNames) {
  for (const char* own : {"vs6.lck", "VS6HIS.DAT", "board/vs6his.dat", "vs6-unsaved.txt", "vs6.dat.bak",
                          "news.dat.bak7", ".vs6.dat.AbC123", "vsnews-calls.dat", "VSNEWS-CALLS.DAT"})
    EXPECT_TRUE(IsProgramsOwnName(own)) << own;
  for (const char* theirs : {"vs6.dat", "config.dat", "NEWS.ANS", "NEWSHIS.ASC", "vs6.dat.bak10", "bak", ".profile"})
    EXPECT_FALSE(IsProgramsOwnName(theirs)) << theirs;
}

// Whose link decides: the running user's and the folder owner's links at an
// operator's name are followed, another member's never; no link at one of the
// programs' own names is followed, whoever made it. A refused link leaves its
// target as it was, and a dangling one gets nothing created at its target.
TEST_F(LinkRule, EachOpenerFollowsALinkOnlyWhereTheRuleAllows) {
  if (geteuid() != 0) GTEST_SKIP() << "links of other users need root to make";
  ASSERT_EQ(chown(".", kFolderOwner, static_cast<gid_t>(-1)), 0);
  struct Case {
    const char* name;
    uid_t owner;
    bool followed;
  } cases[] = {
      {"NEWS.ANS", 0, true},
      {"NEWS.ANS", kFolderOwner, true},
      {"NEWS.ANS", kOtherMember, false},
      {"vs6.dat", kOtherMember, false},
      {"vs6his.dat", 0, false},
      {"vs6his.dat", kFolderOwner, false},
      {"vs6.lck", kOtherMember, false},
      {"vs6-unsaved.txt", kOtherMember, false},
      {"vs6.dat.bak", kOtherMember, false},
      {"vsnews-calls.dat", kFolderOwner, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " linked by " + std::to_string(c.owner));
    fs::remove(c.name);
    WriteFile("target", "the target's bytes");
    Link(c.name, "target", c.owner);
    const Seen s = Try(c.name);
    EXPECT_EQ(s.probed, c.followed);
    EXPECT_EQ(s.read, c.followed);
    EXPECT_EQ(s.opened, c.followed);
    EXPECT_EQ(s.rewritten, c.followed);
    EXPECT_TRUE(fs::is_symlink(c.name));
    EXPECT_EQ(ReadFile("target"), c.followed ? "written" : "the target's bytes");
    if (!c.followed) {
      EXPECT_NE(ProbeFile(c.name).Problem(c.name).find(c.name), std::string::npos);
    }

    fs::remove(c.name);
    fs::remove("made");
    Link(c.name, "made", c.owner);
    Try(c.name);
    EXPECT_EQ(fs::exists("made"), c.followed) << "created at a dangling link's target only where followed";
    fs::remove("made");
  }
  // The refusal names the link's owner.
  fs::remove("NEWS.ANS");
  Link("NEWS.ANS", "target", kOtherMember);
  EXPECT_NE(ProbeFile("NEWS.ANS").Problem("NEWS.ANS").find("uid 2003"), std::string::npos)
      << ProbeFile("NEWS.ANS").Problem("NEWS.ANS");
  // Hop by hop: the folder owner's link to another member's link is refused.
  fs::remove("NEWS.ANS");
  Link("second", "target", kOtherMember);
  Link("NEWS.ANS", "second", kFolderOwner);
  EXPECT_FALSE(Try("NEWS.ANS").rewritten);
  EXPECT_EQ(ReadFile("target"), "the target's bytes");
}

// Every folder on the way to a name is under the rule, judged against the
// board folder's owner (the current folder's), not the owner of the folder
// that holds the link: a member's link as a folder, or a member's own folder
// holding his link, leads nowhere; the folder owner's links do.
TEST_F(LinkRule, EveryFolderOnTheWayIsUnderTheRule) {
  if (geteuid() != 0) GTEST_SKIP() << "links of other users need root to make";
  ASSERT_EQ(chown(".", kFolderOwner, static_cast<gid_t>(-1)), 0);
  fs::create_directory("elsewhere");
  struct Case {
    const char* what;
    const char* name;
    bool followed;
  } cases[] = {
      {"a member's link as a folder", "member/NEWS.ASC", false},
      {"the folder owner's link as a folder", "owners/NEWS.ASC", true},
      {"a member's folder holding his link", "mine/NEWS.ASC", false},
      {"a member's link two folders down", "real/member2/NEWS.ASC", false},
      {"a member's link, then ..", "member/../elsewhere/NEWS.ASC", false},
  };
  Link("member", "elsewhere", kOtherMember);
  Link("owners", "elsewhere", kFolderOwner);
  fs::create_directory("mine");
  ASSERT_EQ(chown("mine", kOtherMember, static_cast<gid_t>(-1)), 0);
  Link("mine/NEWS.ASC", "../elsewhere/NEWS.ASC", kOtherMember);
  fs::create_directory("real");
  Link("real/member2", "../elsewhere", kOtherMember);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteFile("elsewhere/NEWS.ASC", "the target's bytes");
    const Seen s = Try(c.name);
    EXPECT_EQ(s.probed, c.followed);
    EXPECT_EQ(s.read, c.followed);
    EXPECT_EQ(s.opened, c.followed);
    EXPECT_EQ(s.rewritten, c.followed);
    EXPECT_EQ(ReadFile("elsewhere/NEWS.ASC"), c.followed ? "written" : "the target's bytes");
    if (!c.followed) {
      EXPECT_NE(ProbeFile(c.name).Problem(c.name).find("uid 2003"), std::string::npos)
          << ProbeFile(c.name).Problem(c.name);
    }
  }
}

// A folder on the way swapped between a real folder and a member's link to
// another folder while a rewrite of a name in it runs, again and again: the
// other folder never gets a file, whichever moment the swap falls on.
TEST_F(LinkRule, AFolderSwappedForALinkDuringARewriteSendsNothingElsewhere) {
  if (geteuid() != 0) GTEST_SKIP() << "links of other users need root to make";
  ASSERT_EQ(chown(".", kFolderOwner, static_cast<gid_t>(-1)), 0);
  fs::create_directory("elsewhere");
  fs::create_directory("sub");
  const pid_t swapper = fork();
  ASSERT_GE(swapper, 0);
  if (swapper == 0) {
    // rename() swaps the folder and the link in one step each way.
    fs::create_directory("sub.real");
    if (symlink("elsewhere", "sub.link") != 0 || lchown("sub.link", kOtherMember, static_cast<gid_t>(-1)) != 0)
      _exit(2);
    for (;;) {
      rename("sub", "sub.real");
      rename("sub.link", "sub");
      rename("sub", "sub.link");
      rename("sub.real", "sub");
    }
  }
  int written = 0;
  for (int i = 0; i < 3000; ++i) {
    try {
      AtomicFile f("sub/NEWS.ASC");
      f.Put("bulletin");
      EXPECT_EQ(f.Commit(AtomicFile::FolderSync::Skip), "");
      ++written;
    } catch (const IoError&) {}
  }
  kill(swapper, SIGKILL);
  int status = 0;
  waitpid(swapper, &status, 0);
  EXPECT_EQ(Listing("elsewhere"), "") << "a write landed in the other folder";
  EXPECT_GT(written, 0) << "no write found the real folder";
}

// The running user's own links need no root: followed at an operator's name,
// never at one of the programs' own.
TEST_F(LinkRule, TheRunningUsersOwnLinks) {
  WriteFile("target", "x");
  fs::create_symlink("target", "NEWS.ASC");
  fs::create_symlink("target", "vs6his.dat");
  EXPECT_TRUE(Try("NEWS.ASC").rewritten);
  EXPECT_FALSE(Try("vs6his.dat").rewritten);
  EXPECT_EQ(ProbeFile("vs6his.dat").Problem("vs6his.dat"),
            "vs6his.dat is a symbolic link, which is never followed for this file");
}

// Killed writers leave their temporaries; the next rewrite of the file takes
// them away, but never a live writer's, a folder or a link of that form, or
// another file's.
TEST_F(LinkRule, TheNextRewriteRemovesWhatKilledWritersLeft) {
  WriteFile("vs6.dat", "old");
  // A live writer, waiting on a pipe to finish, and the killed ones after it.
  int go[2], ready[2];
  ASSERT_EQ(pipe(go), 0);
  ASSERT_EQ(pipe(ready), 0);
  const pid_t live = fork();
  if (live == 0) {
    AtomicFile f("vs6.dat");
    f.Put("the live writer's");
    char c = 'r';
    if (write(ready[1], &c, 1) != 1 || read(go[0], &c, 1) != 1) _exit(2);
    EXPECT_EQ(f.Commit(), "");
    _exit(0);
  }
  char c = 0;
  ASSERT_EQ(read(ready[0], &c, 1), 1);
  for (int i = 0; i < 5; ++i) {
    const pid_t child = fork();
    if (child == 0) {
      AtomicFile f("vs6.dat");
      f.Put("half a save");
      raise(SIGKILL);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));
  }
  fs::create_directory(".vs6.dat.Folder");
  fs::create_symlink("vs6.dat", ".vs6.dat.Linked");
  WriteFile(".config.dat.Abc123", "another file's");
  // Each killed writer took its dead forerunner's away: the live writer's and
  // the last one's are there.
  EXPECT_EQ(support::SortedNames(".").size(), 6u) << Listing();

  {
    AtomicFile clean("vs6.dat");
    clean.Put("clean");
    EXPECT_EQ(clean.Commit(), "");
  }
  EXPECT_EQ(ReadFile("vs6.dat"), "clean");
  EXPECT_EQ(support::SortedNames(".").size(), 5u) << "the live one stays: " << Listing();
  ASSERT_EQ(write(go[1], &c, 1), 1);
  int status = 0;
  waitpid(live, &status, 0);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_EQ(ReadFile("vs6.dat"), "the live writer's");
  EXPECT_EQ(Listing(), ".config.dat.Abc123 .vs6.dat.Folder .vs6.dat.Linked vs6.dat");
  for (int fd : {go[0], go[1], ready[0], ready[1]}) close(fd);
}

// A name from outside (config.dat, the command line) in a file message shows
// its control bytes escaped, never raw.
TEST_F(LinkRule, FileMessagesShowOutsideBytesEscaped) {
  const std::string hostile = "N\x1B]52;c;eA==\x07\xE2\x80\xAE.ANS";
  fs::create_directory(hostile);
  const std::string messages[] = {
      ProbeFile(hostile).Problem(hostile),
      FileResult::Failure("Could not save", hostile, dos::kAccessDenied).message(),
      FileResult::Failure("Could not save", ProbeFile(hostile).AsIoError(hostile)).message(),
  };
  for (const std::string& m : messages) {
    EXPECT_EQ(m.find('\x1B'), std::string::npos) << m;
    EXPECT_EQ(m.find('\x07'), std::string::npos) << m;
    EXPECT_EQ(m.find("\xE2\x80\xAE"), std::string::npos) << m;
    EXPECT_NE(m.find("N\\x1B]52;c;eA==\\x07\\u202E.ANS"), std::string::npos) << m;
  }
}

}  // namespace
}  // namespace platform
