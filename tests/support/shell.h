// Commands run through bash, as a board's event script would start them.
#pragma once

#include <sys/wait.h>

#include <cstdlib>
#include <string>

namespace support {

// s as one word for the shell, whatever it holds.
inline std::string ShellQuote(const std::string& s) {
  std::string q = "'";
  for (const char c : s) {
    if (c == '\'') q += "'\\''";
    else q += c;
  }
  return q + "'";
}

// A wait status as a shell reports it: the exit code, or 128 + the signal that
// ended the process.
inline int ExitCode(int status) { return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status); }

// Runs the script with bash and gives its exit code.
inline int RunBash(const std::string& script) {
  return ExitCode(std::system(("/bin/bash -c " + ShellQuote(script)).c_str()));
}

// "env -i PATH=<path>": the bare environment of cron or a board's login, as the
// start of a command. The sanitizer builds' settings pass through, so that a
// checked program started this way is checked as the others are.
inline std::string BareEnvironment(const std::string& path = "/usr/bin:/bin") {
  std::string env = "env -i PATH=" + ShellQuote(path);
  for (const char* name : {"ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"}) {
    if (const char* value = std::getenv(name)) env += std::string(" ") + name + "=" + ShellQuote(value);
  }
  return env + " ";
}

}  // namespace support
