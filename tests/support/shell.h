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
    if (c == '\'')
      q += "'\\''";
    else
      q += c;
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

}  // namespace support
