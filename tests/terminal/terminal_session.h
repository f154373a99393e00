// A run of the terminal backend on a pseudo-terminal, in a forked child whose
// stdin and stdout are the terminal's slave side: the test reads every byte the
// child sends the terminal, step by step. The child marks a step with
// Step(name) (optionally asking for keys to be typed); the parent then takes
// what the terminal was sent since the last step as that step's bytes, types
// the keys, and lets the child go on. What the body returns comes back as the
// result.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/console/console.h"
#include "platform/console/line_backend.h"
#include "platform/terminal/terminal_backend.h"

namespace platform::testing {

struct TerminalSessionResult {
  std::map<std::string, std::string> sent;  // the bytes sent before each step, by its name
  std::vector<std::string> order;           // the steps in the order they came
  std::string afterLast;                    // sent after the last step, to the end
  std::string result;
  int exitCode = -1;
  int signal = 0;
};

struct TerminalSessionOptions {
  std::string term = "xterm-256color";
  std::string lang = "C.UTF-8";
  int columns = 80;
  int rows = 25;
};

namespace session_detail {
inline int& ControlFd() {
  static int fd = -1;
  return fd;
}
inline int& AckFd() {
  static int fd = -1;
  return fd;
}
}  // namespace session_detail

// In the child: what the terminal was sent up to now is the step `name`; the
// keys are typed (as a terminal's bytes) before the child goes on.
inline void Step(const std::string& name, const std::string& typed = "") {
  const std::string message = name + '\0' + typed + '\n';
  // One message a line; names and keys hold no line end of their own.
  if (write(session_detail::ControlFd(), message.data(), message.size()) < 0) _exit(4);
  char ack = 0;
  if (read(session_detail::AckFd(), &ack, 1) != 1) _exit(5);
}

// How many times this process has slept (given up the processor of its own
// accord) so far.
inline long VoluntarySwitches() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("voluntary_ctxt_switches:", 0) == 0) return std::atol(line.c_str() + 24);
  return -1;
}

inline TerminalSessionResult RunInTerminal(const std::function<std::string()>& body,
                                           const TerminalSessionOptions& options = {}) {
  TerminalSessionResult r;
  int control[2], ack[2], result[2];
  if (pipe(control) != 0 || pipe(ack) != 0 || pipe(result) != 0) return r;
  winsize size{};
  size.ws_col = static_cast<unsigned short>(options.columns);
  size.ws_row = static_cast<unsigned short>(options.rows);
  int master = -1;
  std::fflush(stdout);
  const pid_t pid = forkpty(&master, nullptr, nullptr, &size);
  if (pid < 0) return r;
  if (pid == 0) {
    alarm(30);
    close(control[0]);
    close(ack[1]);
    close(result[0]);
    session_detail::ControlFd() = control[1];
    session_detail::AckFd() = ack[0];
    setenv("TERM", options.term.c_str(), 1);
    setenv("LANG", options.lang.c_str(), 1);
    unsetenv("LC_ALL");
    unsetenv("LC_CTYPE");
    std::unique_ptr<Backend> backend = MakeTerminalBackend();
    if (!backend) _exit(6);
    Con().SetBackend(std::move(backend));
    Con().Reset();
    std::string out;
    try {
      out = body();
    } catch (const InputEnded&) {
      out = "<InputEnded>";
    }
    Con().SetBackend(MakeLineBackend());  // the terminal given back
    if (write(result[1], out.data(), out.size()) < 0) _exit(3);
    _exit(0);
  }
  close(control[1]);
  close(ack[0]);
  close(result[1]);
  fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK);
  std::string pending, line;
  const auto drain = [&] {
    char buf[4096];
    for (;;) {
      const ssize_t n = read(master, buf, sizeof buf);
      if (n <= 0) return;
      pending.append(buf, static_cast<size_t>(n));
    }
  };
  bool controlOpen = true;
  while (controlOpen) {
    pollfd fds[2] = {{master, POLLIN, 0}, {control[0], POLLIN, 0}};
    if (poll(fds, 2, 30000) <= 0) break;
    if (fds[0].revents & POLLIN) drain();
    if (fds[1].revents & (POLLIN | POLLHUP)) {
      char c;
      const ssize_t n = read(control[0], &c, 1);
      if (n <= 0) {
        controlOpen = false;
        break;
      }
      if (c != '\n') {
        line += c;
        continue;
      }
      // The child wrote all of the step's bytes before it told of the step.
      drain();
      const size_t split = line.find('\0');
      const std::string name = line.substr(0, split);
      const std::string typed = split == std::string::npos ? "" : line.substr(split + 1);
      r.sent[name] = pending;
      r.order.push_back(name);
      pending.clear();
      line.clear();
      if (!typed.empty() && write(master, typed.data(), typed.size()) < 0) break;
      if (write(ack[1], "k", 1) != 1) break;
    }
  }
  close(ack[1]);
  // The child ends: what it sends on the way out, then its result.
  for (;;) {
    pollfd fd{master, POLLIN, 0};
    if (poll(&fd, 1, 5000) <= 0) break;
    const size_t before = pending.size();
    drain();
    if (pending.size() == before) break;  // the slave side has closed
  }
  r.afterLast = pending;
  char buf[4096];
  for (;;) {
    const ssize_t n = read(result[0], buf, sizeof buf);
    if (n <= 0) break;
    r.result.append(buf, static_cast<size_t>(n));
  }
  int status = 0;
  waitpid(pid, &status, 0);
  if (WIFEXITED(status)) r.exitCode = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) r.signal = WTERMSIG(status);
  close(control[0]);
  close(result[0]);
  close(master);
  return r;
}

}  // namespace platform::testing
