// vs6's batch runs typed at a shell: stdin and stdout are a terminal (a
// pseudo terminal here, of a size the test picks).
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "common/config_file.h"
#include "common/news_file.h"
#include "support/file_bytes.h"
#include "support/shell.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

using support::Bytes;
using support::ReadFile;
using support::WriteFile;

class TerminalRun {
 public:
  // Starts vs6 in `dir` on a new pseudo terminal of columns x rows.
  TerminalRun(const fs::path& dir, const std::string& arg, int columns, int rows) {
    winsize size{};
    size.ws_col = static_cast<unsigned short>(columns);
    size.ws_row = static_cast<unsigned short>(rows);
    pid_ = forkpty(&master_, nullptr, nullptr, &size);
    if (pid_ == 0) {
      setenv("TERM", "xterm-256color", 1);
      if (chdir(dir.c_str()) != 0) _exit(99);
      const char* bin = VS_BIN_DIR "/vs6";
      if (arg.empty()) execl(bin, "vs6", static_cast<char*>(nullptr));
      else execl(bin, "vs6", arg.c_str(), static_cast<char*>(nullptr));
      _exit(98);
    }
  }
  ~TerminalRun() {
    if (pid_ > 0 && !done_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    if (master_ >= 0) close(master_);
  }
  bool started() const { return pid_ > 0; }

  void Type(const std::string& bytes) {
    if (write(master_, bytes.data(), bytes.size()) < 0) ADD_FAILURE() << "write to the terminal failed";
  }
  // Reads what the program shows until `text` has appeared (true) or the time is up.
  bool WaitFor(const std::string& text, int ms = 10000) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (output_.find(text) == std::string::npos) {
      if (std::chrono::steady_clock::now() > end) return false;
      ReadSome(50);
    }
    return true;
  }
  // The exit code (128 + signal for a killed program), or -1 when it runs on.
  int Wait(int ms = 10000) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < end) {
      ReadSome(20);
      int status = 0;
      if (waitpid(pid_, &status, WNOHANG) == pid_) {
        done_ = true;
        while (ReadSome(20)) {}
        return support::ExitCode(status);
      }
    }
    return -1;
  }
  const std::string& output() const { return output_; }

 private:
  bool ReadSome(int ms) {
    pollfd p{master_, POLLIN, 0};
    if (poll(&p, 1, ms) <= 0) return false;
    char buf[4096];
    const ssize_t n = read(master_, buf, sizeof buf);
    if (n <= 0) return false;
    output_.append(buf, static_cast<size_t>(n));
    return true;
  }
  pid_t pid_ = -1;
  int master_ = -1;
  bool done_ = false;
  std::string output_;
};

class TerminalBatchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    common::ConfigRecord c;
    c.LineChar = 0xC4;
    c.Prompt = "Press ENTER";
    c.AnsiFileName = "NEWS.ANS";
    c.AvatarFileName = "NEWS.AVT";
    c.AsciiFileName = "NEWS.ASC";
    WriteFile(board_ / "config.dat", Bytes(c.Encode()));
    WriteFile(board_ / "vs6.hlp", "help\n");
    common::NewsItem item;
    item.Header = "Typed at a shell";
    item.Day = 1;
    item.Month = 2;
    item.Year = 1996;
    WriteFile(board_ / "vs6.dat", Bytes(item.Encode()));
  }
  support::TempDir temp_{"vs6tty"};
  const fs::path board_ = temp_.path();
};

// The batch switches need no screen, so the common 80 x 24 terminal is no
// reason to refuse them; a run that would show the menus is refused there.
TEST_F(TerminalBatchTest, SmallTerminalStopsOnlyTheRunsThatNeedTheScreen) {
  {
    TerminalRun run(board_, "/W", 80, 24);
    ASSERT_TRUE(run.started());
    EXPECT_EQ(run.Wait(), 0) << run.output();
    EXPECT_NE(ReadFile(board_ / "NEWS.ASC").find("Typed at a shell"), std::string::npos);
  }
  {
    TerminalRun run(board_, "", 80, 24);
    ASSERT_TRUE(run.started());
    EXPECT_EQ(run.Wait(), 2) << run.output();
    EXPECT_NE(run.output().find("VGA card/monitor not detected!"), std::string::npos) << run.output();
  }
}

// Ctrl-C at delete-all's question does not end the program: the question
// waits on for its answer.
TEST_F(TerminalBatchTest, CtrlCDoesNotStopTheProgram) {
  TerminalRun run(board_, "/D", 80, 25);
  ASSERT_TRUE(run.started());
  ASSERT_TRUE(run.WaitFor("(Y/n) ??")) << run.output();
  run.Type("\x03");
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  run.Type("n");
  EXPECT_EQ(run.Wait(), 0) << run.output();
  EXPECT_NE(run.output().find("Aborted!"), std::string::npos) << run.output();
  EXPECT_TRUE(fs::exists(board_ / "vs6.dat"));
}

}  // namespace
