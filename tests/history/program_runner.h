// Whole-program runs for the tests of the two command-line programs: a private
// temporary folder as the board's folder, the built binaries from VS_BIN_DIR,
// the date fixed with libfaketime (tests/support/fixed_date), stdin from a string and stdout (with stderr)
// collected, as a board's event script would run them: no terminal anywhere.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "support/file_bytes.h"
#include "support/shell.h"
#include "support/stand_in_command.h"
#include "support/temp_dir.h"

namespace vstest {

namespace fs = std::filesystem;
using support::ReadFile;
using support::ShellQuote;

// Runs a command with the clock starting at a given date (libfaketime).
inline const std::string kFixedDate = VS_SOURCE_DIR "/tests/support/fixed_date";
using support::WriteFile;

struct RunResult {
  int exitCode = -1;
  std::string out;  // stdout and stderr
  // How many times a line occurs in the output.
  int Count(const std::string& text) const {
    int n = 0;
    for (size_t at = out.find(text); at != std::string::npos; at = out.find(text, at + 1)) ++n;
    return n;
  }
};

struct RunOptions {
  std::string date;          // "1995-03-15 12:00:00" for faketime; empty: the real clock
  std::string input;         // stdin
  std::string path;          // PATH for the program; empty: /usr/bin:/bin
  long fileSizeLimitKb = 0;  // ulimit -f for the program alone (stdout goes through a pipe)
  std::string through;       // a command the program is started through (setpriv, prlimit ...)

  RunOptions& Date(std::string d) {
    date = std::move(d);
    return *this;
  }
  RunOptions& Input(std::string i) {
    input = std::move(i);
    return *this;
  }
  RunOptions& Path(std::string p) {
    path = std::move(p);
    return *this;
  }
  RunOptions& FileSizeLimitKb(long kb) {
    fileSizeLimitKb = kb;
    return *this;
  }
};

class ProgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directory(dir_);
    fs::create_directory(base_ / "io");
  }

  const fs::path& dir() const { return dir_; }
  fs::path File(const std::string& name) const { return dir_ / name; }
  std::string Read(const std::string& name) const { return ReadFile(File(name)); }
  void Write(const std::string& name, const std::string& bytes) const { WriteFile(File(name), bytes); }
  bool Exists(const std::string& name) const { return fs::exists(fs::symlink_status(File(name))); }
  // The names in the board's folder, sorted.
  std::vector<std::string> Names() const { return support::SortedNames(dir_); }

  // A folder of stand-in commands to put first on PATH.
  fs::path Tools() const {
    const fs::path tools = base_ / "tools";
    fs::create_directories(tools);
    return tools;
  }
  void Tool(const std::string& name, const std::string& script) const {
    support::WriteStandInCommand(Tools() / name, script);
  }

  // Runs "<program> <args>" in the board's folder.
  RunResult Run(const std::string& program, const std::string& args, const RunOptions& o = {}) const {
    const fs::path in = base_ / "io" / "stdin", out = base_ / "io" / "stdout";
    WriteFile(in, o.input);
    std::string command = ShellQuote(std::string(VS_BIN_DIR) + "/" + program) + " " + args;
    if (!o.through.empty()) command = o.through + " " + command;
    if (!o.date.empty()) command = ShellQuote(kFixedDate) + " " + ShellQuote(o.date) + " " + command;
    const std::string path = o.path.empty() ? "/usr/bin:/bin" : o.path;
    std::string script = "cd " + ShellQuote(dir_.string()) + " || exit 99; export PATH=" + ShellQuote(path) + "; ";
    if (o.fileSizeLimitKb > 0) {
      script += std::string("(ulimit -f ") + std::to_string(o.fileSizeLimitKb) + "; exec " + command + ") < " +
                ShellQuote(in.string()) + " 2>&1 | cat > " + ShellQuote(out.string()) + "; exit ${PIPESTATUS[0]}";
    } else {
      script += "exec " + command + " < " + ShellQuote(in.string()) + " > " + ShellQuote(out.string()) + " 2>&1";
    }
    RunResult r;
    r.exitCode = support::RunBash(script);
    r.out = ReadFile(out);
    return r;
  }

  // Runs "<program> <args>" in the board's folder with stdin, stdout and
  // stderr closed, as some cron setups start a job. Returns the exit code.
  int RunWithoutStreams(const std::string& program, const std::string& args, const std::string& date = {}) const {
    std::string command = "/bin/bash -c 'exec \"$0\" \"$@\" <&- >&- 2>&-' " +
                          ShellQuote(std::string(VS_BIN_DIR) + "/" + program) + " " + args;
    if (!date.empty()) command = ShellQuote(kFixedDate) + " " + ShellQuote(date) + " " + command;
    return support::RunBash("cd " + ShellQuote(dir_.string()) + " || exit 99; exec " + command);
  }

  support::TempDir temp_{"vs_prog"};
  const fs::path base_ = temp_.path();
  const fs::path dir_ = base_ / "board";
};

}  // namespace vstest
