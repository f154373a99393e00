// Whole-program runs for the tests of the two command-line programs: a private
// temporary folder as the board's folder, the built binaries from VS_BIN_DIR,
// the date fixed with faketime, stdin from a string and stdout (with stderr)
// collected, as a board's event script would run them: no terminal anywhere.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace vstest {

namespace fs = std::filesystem;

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

inline std::string Quote(const std::string& s) {
  std::string q = "'";
  for (const char c : s) {
    if (c == '\'')
      q += "'\\''";
    else
      q += c;
  }
  return q + "'";
}

inline std::string ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void WriteFile(const fs::path& p, const std::string& bytes) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

struct RunOptions {
  std::string date;          // "1995-03-15 12:00:00" for faketime; empty: the real clock
  std::string input;         // stdin
  std::string path;          // PATH for the program; empty: /usr/bin:/bin
  long fileSizeLimitKb = 0;  // ulimit -f for the program alone (stdout goes through a pipe)

  RunOptions& Date(std::string d) { date = std::move(d); return *this; }
  RunOptions& Input(std::string i) { input = std::move(i); return *this; }
  RunOptions& Path(std::string p) { path = std::move(p); return *this; }
  RunOptions& FileSizeLimitKb(long kb) { fileSizeLimitKb = kb; return *this; }
};

class ProgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/vs_progXXXXXX";
    base_ = mkdtemp(tmpl);
    dir_ = base_ / "board";
    fs::create_directory(dir_);
    fs::create_directory(base_ / "io");
  }
  void TearDown() override { fs::remove_all(base_); }

  const fs::path& dir() const { return dir_; }
  fs::path File(const std::string& name) const { return dir_ / name; }
  std::string Read(const std::string& name) const { return ReadFile(File(name)); }
  void Write(const std::string& name, const std::string& bytes) const { WriteFile(File(name), bytes); }
  bool Exists(const std::string& name) const { return fs::exists(fs::symlink_status(File(name))); }
  // The names in the board's folder, sorted.
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir_)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  // A folder of stand-in commands to put first on PATH.
  fs::path Tools() const {
    const fs::path tools = base_ / "tools";
    fs::create_directories(tools);
    return tools;
  }
  void Tool(const std::string& name, const std::string& script) const {
    const fs::path p = Tools() / name;
    WriteFile(p, "#!/bin/sh\n" + script);
    fs::permissions(p, fs::perms::owner_all | fs::perms::group_read | fs::perms::others_read);
  }

  // Runs "<program> <args>" in the board's folder.
  RunResult Run(const std::string& program, const std::string& args, const RunOptions& o = {}) const {
    const fs::path in = base_ / "io" / "stdin", out = base_ / "io" / "stdout";
    WriteFile(in, o.input);
    std::string command = Quote(std::string(VS_BIN_DIR) + "/" + program) + " " + args;
    if (!o.date.empty()) command = "/usr/bin/faketime " + Quote(o.date) + " " + command;
    const std::string path = o.path.empty() ? "/usr/bin:/bin" : o.path;
    std::string script = "cd " + Quote(dir_.string()) + " || exit 99; export PATH=" + Quote(path) + "; ";
    if (o.fileSizeLimitKb > 0) {
      script += std::string("(ulimit -f ") + std::to_string(o.fileSizeLimitKb) + "; exec " + command + ") < " +
                Quote(in.string()) + " 2>&1 | cat > " + Quote(out.string()) + "; exit ${PIPESTATUS[0]}";
    } else {
      script += "exec " + command + " < " + Quote(in.string()) + " > " + Quote(out.string()) + " 2>&1";
    }
    const int status = std::system(("/bin/bash -c " + Quote(script)).c_str());
    RunResult r;
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    r.out = ReadFile(out);
    return r;
  }

  // Runs "<program> <args>" in the board's folder with stdin, stdout and
  // stderr closed, as some cron setups start a job. Returns the exit code.
  int RunWithoutStreams(const std::string& program, const std::string& args, const std::string& date = {}) const {
    std::string command = "/bin/bash -c 'exec \"$0\" \"$@\" <&- >&- 2>&-' " +
                          Quote(std::string(VS_BIN_DIR) + "/" + program) + " " + args;
    if (!date.empty()) command = "/usr/bin/faketime " + Quote(date) + " " + command;
    const std::string script = "cd " + Quote(dir_.string()) + " || exit 99; exec " + command;
    const int status = std::system(("/bin/bash -c " + Quote(script)).c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }

  fs::path base_, dir_;
};

}  // namespace vstest
