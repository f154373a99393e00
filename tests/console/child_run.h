// Runs a piece of the program in a forked child whose stdin and stdout are what
// a test needs (a pipe, /dev/null, a pseudo terminal), since the line backend
// looks at the real file descriptors 0 and 1.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <string>

#include "platform/console/backend.h"
#include "platform/console/console.h"
#include "platform/console/line_backend.h"

namespace platform::testing {

struct ChildOutcome {
  int exitCode = -1;  // -1 when the child was killed by a signal
  int signal = 0;
  std::string out;     // what the child wrote on stdout
  std::string result;  // what the body handed back
};

inline std::string ReadAll(int fd) {
  std::string s;
  char buf[4096];
  for (;;) {
    const ssize_t n = read(fd, buf, sizeof buf);
    if (n > 0) s.append(buf, static_cast<size_t>(n));
    else if (n == 0 || errno != EINTR) break;
  }
  return s;
}

inline ChildOutcome Collect(pid_t pid, int outFd, int resultFd) {
  ChildOutcome o;
  o.out = outFd >= 0 ? ReadAll(outFd) : std::string();
  o.result = ReadAll(resultFd);
  int status = 0;
  waitpid(pid, &status, 0);
  if (WIFEXITED(status)) o.exitCode = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) o.signal = WTERMSIG(status);
  if (outFd >= 0) close(outFd);
  close(resultFd);
  return o;
}

// The child's side, once its stdin and stdout are in place: the body on a
// fresh line backend, what it returns (or "<InputEnded>") written to resultFd,
// and the child's end.
[[noreturn]] inline void RunBodyAndExit(int resultFd, const std::function<std::string()>& body) {
  Con().SetBackend(MakeLineBackend());
  Con().Reset();
  std::string r;
  try {
    r = body();
  } catch (const InputEnded&) {
    r = "<InputEnded>";
  }
  Con().SetBackend(MakeLineBackend());  // flushes what the old one held
  if (write(resultFd, r.data(), r.size()) < 0) _exit(3);
  _exit(0);
}

// The body runs on a fresh line backend with stdin taken from `input` (a pipe
// that is closed after the bytes, or /dev/null when devNull is set) and stdout
// a pipe; what it returns becomes the outcome's result. A child that hangs is
// ended by an alarm after 20 seconds.
inline ChildOutcome RunWithStdin(const std::string& input, bool devNull, const std::function<std::string()>& body) {
  int in[2], out[2], res[2];
  if (pipe(in) != 0 || pipe(out) != 0 || pipe(res) != 0) return {};
  std::fflush(stdout);
  const pid_t pid = fork();
  if (pid == 0) {
    alarm(20);
    if (devNull) {
      const int null = open("/dev/null", O_RDONLY);
      dup2(null, 0);
    } else {
      dup2(in[0], 0);
    }
    dup2(out[1], 1);
    close(in[0]);
    close(in[1]);
    close(out[0]);
    close(out[1]);
    close(res[0]);
    RunBodyAndExit(res[1], body);
  }
  close(in[0]);
  close(out[1]);
  close(res[1]);
  if (!devNull && write(in[1], input.data(), input.size()) < 0) {}
  close(in[1]);
  return Collect(pid, out[0], res[0]);
}

}  // namespace platform::testing
