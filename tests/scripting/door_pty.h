// vsnews door run as a board runs it for a caller: on a pseudo-terminal of
// its own (its controlling terminal, as forkpty gives a door), on a fixed day
// through libfaketime, in the board's folder. The test is the caller: it reads
// what the door sends, types keys, or hangs up by closing its side.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace scripting::testing {

class PtyDoor {
 public:
  // The door started in `board` on `day` ("2025-03-25 12:00:00"), its
  // standard error into `errFile`.
  PtyDoor(const std::filesystem::path& board, const std::string& day, const std::vector<std::string>& args,
          const std::filesystem::path& errFile)
      : PtyDoor(board, day, Prefixed({VS_BIN_DIR "/vsnews"}, args), errFile, 0) {}
  // A command line as a board runs it through the shell.
  static std::unique_ptr<PtyDoor> Shell(const std::filesystem::path& board, const std::string& day,
                                        const std::string& line, const std::filesystem::path& errFile) {
    return std::unique_ptr<PtyDoor>(new PtyDoor(board, day, {"/bin/sh", "-c", line}, errFile, 0));
  }

 private:
  static std::vector<std::string> Prefixed(std::vector<std::string> first, const std::vector<std::string>& rest) {
    first.insert(first.end(), rest.begin(), rest.end());
    return first;
  }
  PtyDoor(const std::filesystem::path& board, const std::string& day, const std::vector<std::string>& command,
          const std::filesystem::path& errFile, int) {
    std::vector<std::string> argv = {VS_SOURCE_DIR "/tests/support/fixed_date", day};
    argv.insert(argv.end(), command.begin(), command.end());
    pid_ = forkpty(&master_, nullptr, nullptr, nullptr);
    if (pid_ == 0) {
      // The child: only async-signal-safe calls from here on.
      if (chdir(board.c_str()) != 0) _exit(120);
      const int err = open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      if (err >= 0) dup2(err, 2);
      std::vector<char*> raw;
      for (std::string& a : argv) raw.push_back(a.data());
      raw.push_back(nullptr);
      execv(raw[0], raw.data());
      _exit(127);
    }
    EXPECT_GT(pid_, 0) << "forkpty failed";
  }

 public:
  ~PtyDoor() {
    if (master_ >= 0) close(master_);
    if (pid_ > 0 && !exited_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }
  PtyDoor(const PtyDoor&) = delete;
  PtyDoor& operator=(const PtyDoor&) = delete;

  // Reads until the door has sent `want` (all it sent so far must begin with
  // it), or it stops sending for long: a door that waits has sent its page.
  ::testing::AssertionResult ReadUntil(const std::string& want, int seconds = 20) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (sent_.size() < want.size() || sent_.compare(0, want.size(), want) != 0) {
      if (sent_.size() >= want.size() || sent_.compare(0, sent_.size(), want, 0, sent_.size()) != 0)
        return ::testing::AssertionFailure()
               << "the door sent other bytes: " << Shown(sent_) << "\nwanted: " << Shown(want);
      const auto left =
          std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
      if (left <= 0 || !ReadSome(static_cast<int>(left)))
        return ::testing::AssertionFailure()
               << "the door sent " << sent_.size() << " of " << want.size()
               << " bytes: " << Shown(sent_.substr(sent_.size() > 80 ? sent_.size() - 80 : 0));
    }
    return ::testing::AssertionSuccess();
  }
  // Everything the door sent until it ended.
  const std::string& ReadToEnd() {
    while (ReadSome(20000)) {}
    return sent_;
  }
  const std::string& Sent() const { return sent_; }

  void Type(const std::string& keys) {
    ASSERT_EQ(write(master_, keys.data(), keys.size()), static_cast<ssize_t>(keys.size()));
  }
  // The caller hangs up: the door's terminal goes away.
  void HangUp() {
    close(master_);
    master_ = -1;
  }
  // The door's exit code (128 + signal when a signal ended it).
  int ExitCode() {
    int status = 0;
    waitpid(pid_, &status, 0);
    exited_ = true;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }
  // The terminal's modes as the door's side has them set now.
  termios Modes() const {
    termios t{};
    EXPECT_EQ(tcgetattr(master_, &t), 0);
    return t;
  }
  bool Running() {
    int status = 0;
    return waitpid(pid_, &status, WNOHANG) == 0;
  }

 private:
  bool ReadSome(int ms) {
    if (master_ < 0) return false;
    pollfd p{master_, POLLIN, 0};
    if (poll(&p, 1, ms) <= 0) return false;
    char buf[4096];
    const ssize_t n = read(master_, buf, sizeof buf);
    if (n <= 0) return false;  // EIO: the door's side is closed, it has ended
    sent_.append(buf, static_cast<size_t>(n));
    return true;
  }
  static std::string Shown(const std::string& bytes) {
    std::string s;
    for (const char c : bytes) {
      const auto b = static_cast<unsigned char>(c);
      if (b >= 0x20 && b < 0x7f) {
        s += c;
      } else {
        char hex[8];
        std::snprintf(hex, sizeof hex, "\\x%02x", b);
        s += hex;
      }
    }
    return s;
  }

  int master_ = -1;
  pid_t pid_ = -1;
  bool exited_ = false;
  std::string sent_;
};

}  // namespace scripting::testing
