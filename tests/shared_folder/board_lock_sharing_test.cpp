// The board lock in a shared folder: it never stands aside (a writer that
// cannot take it does not write), two views of one folder meet at it, only a
// user who may change the board can hold it, and a refusal names the process
// that really holds it.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "common/exit_codes.h"
#include "platform/process_info.h"
#include "shared_folder/shared_board.h"
#include "support/message_body.h"

namespace shared {
namespace {

// An editor with its menus open in `folder`, as `who`, waiting for keys on a
// pipe that stays open until the object goes.
class RunningEditor {
 public:
  RunningEditor(const User& who, const fs::path& folder) : folder_(folder) {
    const std::string start = "cd " + support::ShellQuote(folder.string()) + " && VS6_KEYS_FROM_STDIN=1 exec " +
                              AsUser(who) + support::ShellQuote(ProgramFolder() + "/vs6") + " > /dev/null 2>&1";
    keys_ = popen(start.c_str(), "we");
    for (int i = 0; i < 500 && pid_ == 0; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      const std::string claim = support::ReadFile(folder / "vs6.lck");
      const long pid = std::atol(claim.c_str());
      if (pid > 0 && platform::ProcessName(static_cast<pid_t>(pid)) == "vs6") pid_ = static_cast<pid_t>(pid);
    }
  }
  ~RunningEditor() {
    if (keys_ != nullptr) pclose(keys_);  // the end of its keys ends it
  }
  RunningEditor(const RunningEditor&) = delete;
  RunningEditor& operator=(const RunningEditor&) = delete;
  pid_t pid() const { return pid_; }
  std::string Named() const { return "process " + std::to_string(pid_) + " (vs6)"; }

 private:
  fs::path folder_;
  FILE* keys_ = nullptr;
  pid_t pid_ = 0;
};

// A process of its own holding an flock on the folder, as `flock -n DIR sleep`
// does; killed with its group when the object goes.
class ForeignFlock {
 public:
  ForeignFlock(const User& who, const fs::path& folder, const fs::path& pidFile) {
    support::RunBash("cd " + support::ShellQuote(folder.string()) + " || exit 1; " + AsUser(who) +
                     "setsid flock -n -o . sleep 30 > /dev/null 2>&1 & echo $! > " +
                     support::ShellQuote(pidFile.string()));
    pid_ = static_cast<pid_t>(std::atol(support::ReadFile(pidFile).c_str()));
    struct stat st {};
    stat(folder.c_str(), &st);
    for (int i = 0; i < 250 && !held_; ++i) {
      for (const pid_t p : platform::FlockHolders(st)) held_ = held_ || p == pid_;
      if (!held_) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  }
  ~ForeignFlock() {
    if (pid_ > 0) kill(-pid_, SIGKILL);
  }
  ForeignFlock(const ForeignFlock&) = delete;
  ForeignFlock& operator=(const ForeignFlock&) = delete;
  bool held() const { return held_; }

 private:
  pid_t pid_ = 0;
  bool held_ = false;
};

class LockSharing : public SharedBoard {
 protected:
  std::string Vsnews(const std::string& args) const {
    return support::ShellQuote(ProgramFolder() + "/vsnews") + " " + args;
  }
  int Items() const { return static_cast<int>(fs::file_size(B("vs6.dat")) / 1469); }
};

// The outsider, who may only read the folder, holds an flock on it for a
// minute: that is no board lock, and every writer goes on. Two writers still
// keep each other out meanwhile, and the outsider cannot even open vs6.lck.
TEST_F(LockSharing, AReadersFlockOnTheFolderStopsNoWriter) {
  const ForeignFlock reader(kOutsiderUser, board_, temp_.path() / "flock.pid");
  ASSERT_TRUE(reader.held()) << "the outsider's flock on the board folder";
  const auto add = RunCommand(kAliceUser, Vsnews("add --header New -"), "text\n");
  EXPECT_EQ(add.code, 0) << add.out;
  EXPECT_EQ(Items(), 3);
  const auto del = Run(kBobUser, "vs6", "/D", "n");
  EXPECT_EQ(del.code, 0) << del.out;
  EXPECT_EQ(Run(kRoot, "vsnews", "delete 3").code, 0);
  EXPECT_EQ(Items(), 2);
  {
    const RunningEditor editor(kAliceUser, board_);
    ASSERT_NE(editor.pid(), 0) << "the editor never took the board";
    const auto second = RunCommand(kBobUser, Vsnews("add --header Lost -"), "text\n");
    EXPECT_EQ(second.code, common::kExitBoardBusy) << second.out;
    EXPECT_NE(second.out.find(editor.Named()), std::string::npos) << second.out;
    EXPECT_EQ(Items(), 2);
    EXPECT_NE(RunCommand(kOutsiderUser, "cat vs6.lck").code, 0) << "the outsider may read vs6.lck";
    EXPECT_NE(RunCommand(kOutsiderUser, "flock -n -s vs6.lck true").code, 0);
  }
  EXPECT_FALSE(fs::exists(B("vs6.lck")));
}

// bob may write and search the folder but not read it (an ACL -wx): he cannot
// open it to lock it, so he does not write, and says why; the editor that
// holds the board keeps its table.
TEST_F(LockSharing, AWriterWhoCannotOpenTheFolderDoesNotWrite) {
  ASSERT_EQ(support::RunBash("setfacl -m u:" + std::to_string(kBob) + ":-wx " + support::ShellQuote(board_.string())),
            0);
  const std::string news = support::ReadFile(B("vs6.dat"));
  const RunningEditor editor(kAliceUser, board_);
  ASSERT_NE(editor.pid(), 0);
  const auto add = RunCommand(kBobUser, Vsnews("add --header Lost -"), "text\n");
  EXPECT_EQ(add.code, 1) << add.out;
  EXPECT_NE(support::MessageBody(add.out).find(
                "the board cannot be locked: the board's folder cannot be opened to lock the board"),
            std::string::npos)
      << add.out;
  const auto del = Run(kBobUser, "vs6", "/D", "y");
  EXPECT_EQ(del.code, 5) << del.out;
  EXPECT_NE(del.out.find("(DOS error 5)"), std::string::npos) << del.out;
  EXPECT_TRUE(support::ReadFile(B("vs6.dat")) == news) << "the table was written";
}

// A file system that keeps no locks (flock and fcntl fail with ENOLCK): no
// writer goes on, each says why with its own code; readers are untouched.
TEST_F(LockSharing, AFileSystemWithoutLocksLetsNoWriterIn) {
  const std::string preload = "env LD_PRELOAD=" + support::ShellQuote(ProgramFolder() + "/no_locks.so") + " ";
  const std::string news = support::ReadFile(B("vs6.dat"));
  BoardFile("vs5.dat", std::string(1230, '\0'));
  struct Case {
    const char* program;
    const char* args;
    int code;
  } cases[] = {
      {"vsnews", "add --header New -", 1},
      {"vs6", "/D", 101},
      {"vs6", "", 101},
      {"vs5to6", "", 101},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.program) + " " + c.args);
    const auto r = RunCommand(
        kAliceUser, preload + support::ShellQuote(ProgramFolder() + "/" + c.program) + " " + c.args, "o\ny\n");
    EXPECT_EQ(r.code, c.code) << r.out;
    EXPECT_NE(r.out.find("cannot be locked"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("keeps no locks"), std::string::npos) << r.out;
    EXPECT_TRUE(support::ReadFile(B("vs6.dat")) == news) << "the table was written";
  }
  const auto list = RunCommand(kAliceUser, preload + Vsnews("list"));
  EXPECT_EQ(list.code, 0) << list.out;
  EXPECT_EQ(RunCommand(kAliceUser, preload + support::ShellQuote(ProgramFolder() + "/vs6") + " --quiet /W").code, 0);
}

// A second view of the board folder, where locks are the view's own.
class FolderView {
 public:
  enum Kind { Bind, Overlay };
  FolderView(Kind kind, const fs::path& board, const fs::path& scratch) : kind_(kind), at_(scratch / "view") {
    fs::create_directories(at_);
    if (kind == Bind) {
      mounted_ = support::RunBash("bindfs " + support::ShellQuote(board.string()) + " " +
                                  support::ShellQuote(at_.string()) + " > /dev/null 2>&1") == 0;
    } else {
      fs::create_directories(scratch / "lower");
      fs::create_directories(scratch / "work");
      const std::string options = "lowerdir=" + (scratch / "lower").string() + ",upperdir=" + board.string() +
                                  ",workdir=" + (scratch / "work").string();
      mounted_ = mount("overlay", at_.c_str(), "overlay", 0, options.c_str()) == 0;
    }
  }
  ~FolderView() {
    if (!mounted_) return;
    if (kind_ == Bind) {
      support::RunBash("fusermount -u " + support::ShellQuote(at_.string()) + " 2>/dev/null || umount -l " +
                       support::ShellQuote(at_.string()));
    } else {
      umount2(at_.c_str(), MNT_DETACH);
    }
  }
  FolderView(const FolderView&) = delete;
  FolderView& operator=(const FolderView&) = delete;
  bool mounted() const { return mounted_; }
  const fs::path& path() const { return at_; }

 private:
  Kind kind_;
  fs::path at_;
  bool mounted_ = false;
};

// The editor holds the board in one view; a writer in the other view finds
// vs6.lck naming the editor, a live process on this machine, and does not
// write.
TEST_F(LockSharing, TwoViewsOfOneFolderMeetAtOneLock) {
  struct Case {
    const char* what;
    FolderView::Kind kind;
    bool editorInView;
  } cases[] = {
      {"a bind mount, the writer in the view", FolderView::Bind, false},
      {"a bind mount, the editor in the view", FolderView::Bind, true},
      {"an overlay's upper folder and its merged view", FolderView::Overlay, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MakeBoard();
    const fs::path scratch = temp_.path() / ("views" + std::to_string(&c - cases));
    const FolderView view(c.kind, board_, scratch);
    if (!view.mounted())
      GTEST_SKIP() << "this machine mounts no " << (c.kind == FolderView::Bind ? "bindfs" : "overlay");
    const std::string news = support::ReadFile(B("vs6.dat"));
    const RunningEditor editor(kAliceUser, c.editorInView ? view.path() : board_);
    ASSERT_NE(editor.pid(), 0);
    const fs::path keep = board_;
    board_ = c.editorInView ? keep : view.path();
    const auto add = RunCommand(kBobUser, Vsnews("add --header Lost -"), "text\n");
    board_ = keep;
    EXPECT_EQ(add.code, common::kExitBoardBusy) << add.out;
    EXPECT_NE(add.out.find(editor.Named()), std::string::npos) << add.out;
    EXPECT_TRUE(support::ReadFile(B("vs6.dat")) == news) << "the table was written";
  }
}

// mallory writes "1 init" into the vs6.lck of a held board: the refusal names
// the process that the system says holds the lock, not the one the file names.
TEST_F(LockSharing, ARefusalNamesTheRealHolderWhateverTheLockFileSays) {
  ASSERT_EQ(support::RunBash("setfacl -d -m g::rwX " + support::ShellQuote(board_.string())), 0);
  const RunningEditor editor(kAliceUser, board_);
  ASSERT_NE(editor.pid(), 0);
  const auto planted = RunCommand(kMalloryUser, "sh -c 'echo 1 init > vs6.lck'");
  ASSERT_EQ(planted.code, 0) << planted.out;
  for (const User* who : {&kBobUser, &kRoot}) {
    const auto add = RunCommand(*who, Vsnews("add --header Lost -"), "text\n");
    EXPECT_EQ(add.code, common::kExitBoardBusy) << add.out;
    EXPECT_NE(add.out.find(editor.Named()), std::string::npos) << add.out;
    EXPECT_EQ(add.out.find("process 1 "), std::string::npos) << add.out;
    const auto vs6 = Run(*who, "vs6", "/D", "y");
    EXPECT_EQ(vs6.code, common::kExitBoardBusy) << vs6.out;
    EXPECT_NE(vs6.out.find(editor.Named()), std::string::npos) << vs6.out;
  }
}

}  // namespace
}  // namespace shared
