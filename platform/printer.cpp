#include "platform/printer.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <string>
#include <utility>

extern char** environ;

namespace platform {

namespace {

// The spooler command, looked up on PATH as a shell would.
std::string FindLp() {
  const char* path = std::getenv("PATH");
  if (path == nullptr) return {};
  std::string_view rest(path);
  for (;;) {
    const size_t colon = rest.find(':');
    const std::string_view dir = rest.substr(0, colon);
    // An empty PATH entry, as in "/bin::/usr/bin", means the current directory.
    const std::string candidate = dir.empty() ? std::string("./lp") : std::string(dir).append("/lp");
    struct stat st;
    // Directories can pass the X_OK test too, hence the check for a regular file.
    if (stat(candidate.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(candidate.c_str(), X_OK) == 0)
      return candidate;
    if (colon == std::string_view::npos) return {};
    rest.remove_prefix(colon + 1);
  }
}

// A write into a pipe whose reader has gone raises SIGPIPE, which would end
// the program; it is held back for the write, and one it caused is taken away.
// The mask calls cannot fail with a valid signal, and the timed wait finding
// nothing to take is no failure: their results are not looked at.
bool WriteAll(int fd, std::string_view bytes) {
  sigset_t pipeOnly, oldMask;
  sigemptyset(&pipeOnly);
  sigaddset(&pipeOnly, SIGPIPE);
  pthread_sigmask(SIG_BLOCK, &pipeOnly, &oldMask);
  sigset_t pendingBefore;
  sigpending(&pendingBefore);
  // A SIGPIPE already waiting before the write is not ours and must stay pending.
  const bool wasPending = sigismember(&pendingBefore, SIGPIPE) == 1;
  bool ok = true;
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      ok = false;
      break;
    }
    done += static_cast<size_t>(n);
  }
  if (!ok && errno == EPIPE && !wasPending) {
    const timespec zero{0, 0};
    // The zero timeout takes the signal if it is there and returns at once if not, as when SIGPIPE
    // is ignored.
    sigtimedwait(&pipeOnly, nullptr, &zero);
  }
  pthread_sigmask(SIG_SETMASK, &oldMask, nullptr);
  return ok;
}

}  // namespace

Printer::~Printer() { EndJob(); }

bool Printer::Start() {
  const std::string lp = FindLp();
  problem_ = lp.empty() ? PrintProblem::NoSpooler : PrintProblem::SpoolerFailed;
  if (lp.empty()) return false;
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) return false;
  // lp's end is closed here once lp has its copy; ours is kept for the job.
  const Descriptor lpEnd(fds[0]);
  Descriptor ourEnd(fds[1]);
  posix_spawn_file_actions_t actions;
  if (posix_spawn_file_actions_init(&actions) != 0) return false;
  // Without its input or its quiet output lp must not start at all.
  int rc = posix_spawn_file_actions_adddup2(&actions, lpEnd.get(), STDIN_FILENO);
  if (rc == 0) rc = posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  char* argv[] = {const_cast<char*>("lp"), nullptr};
  pid_t pid = -1;
  if (rc == 0) rc = posix_spawn(&pid, lp.c_str(), &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);  // cannot fail on actions that were made
  if (rc != 0) return false;
  problem_ = PrintProblem::None;
  pid_ = pid;
  fd_ = std::move(ourEnd);
  reaped_ = false;
  status_ = 0;
  return true;
}

bool Printer::Write(std::string_view bytes) {
  if (failed_) return false;
  if (pid_ < 0 && !Start()) {
    failed_ = true;  // Start has said why
    return false;
  }
  // An lp that has already ended takes nothing more; its job is lost.
  if (!reaped_ && waitpid(pid_, &status_, WNOHANG) == pid_) reaped_ = true;
  if (reaped_ || !WriteAll(fd_.get(), bytes)) {
    failed_ = true;
    problem_ = PrintProblem::SpoolerFailed;
    return false;
  }
  return true;
}

bool Printer::EndJob() {
  bool ok = !failed_;
  fd_.Reset();  // lp's input ends: the job is complete
  if (pid_ > 0) {
    while (!reaped_) {
      const pid_t r = waitpid(pid_, &status_, 0);
      if (r == pid_) {
        reaped_ = true;
      } else if (r < 0 && errno != EINTR) {
        status_ = 0;  // reaped elsewhere: its outcome cannot be known
        break;
      }
    }
    if (reaped_ && !(WIFEXITED(status_) && WEXITSTATUS(status_) == 0)) {
      if (ok) problem_ = PrintProblem::SpoolerFailed;
      ok = false;
    }
  }
  lastJobProblem_ = ok ? PrintProblem::None : problem_;
  problem_ = PrintProblem::None;
  pid_ = -1;
  reaped_ = false;
  failed_ = false;
  return ok;
}

Printer& Lpt1() {
  static Printer printer;
  return printer;
}

}  // namespace platform
