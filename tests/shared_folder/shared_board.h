// A board folder shared by a group, and the programs run in it as the users
// of a real board: the sysop alice owns the folder and its files (alice:bbs),
// bob and mallory are further members of bbs, bbsd is the board software (in
// bbs only), and an outsider may only read. The users need no accounts: the
// programs are started under numeric ids with setpriv, from a copy of the
// built programs in a folder every user may reach (the build itself may sit
// in a folder only its owner may enter). Running as other users needs root;
// the tests skip with a message otherwise.
#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "common/config_file.h"
#include "history/history_records.h"
#include "support/board_files.h"
#include "support/file_bytes.h"
#include "support/odd_files.h"
#include "support/shell.h"
#include "support/temp_dir.h"

namespace shared {

namespace fs = std::filesystem;

constexpr uid_t kAlice = 2001;     // the sysop: owns the folder and its files
constexpr uid_t kBob = 2002;       // a second member of bbs
constexpr uid_t kMallory = 2003;   // a third member, who plants things
constexpr uid_t kBbsd = 2004;      // the board software, in bbs only
constexpr uid_t kOutsider = 2005;  // may read the folder, in no group of the board
constexpr gid_t kBbs = 3001;
constexpr gid_t kUsers = 3002;

struct User {
  uid_t uid;
  gid_t gid;
  std::vector<gid_t> groups;
};
inline const User kRoot{0, 0, {}};
inline const User kAliceUser{kAlice, kUsers, {kBbs}};
inline const User kBobUser{kBob, kUsers, {kBbs}};
inline const User kMalloryUser{kMallory, kUsers, {kBbs}};
inline const User kOutsiderUser{kOutsider, kUsers, {}};

// "setpriv ... " for the user, nothing for root.
inline std::string AsUser(const User& who) {
  if (who.uid == 0) return "";
  std::string groups;
  for (const gid_t g : who.groups) groups += (groups.empty() ? "" : ",") + std::to_string(g);
  return "setpriv --reuid=" + std::to_string(who.uid) + " --regid=" + std::to_string(who.gid) +
         (groups.empty() ? " --clear-groups " : " --groups=" + groups + " ");
}

// The built programs, copied once per test run into a folder of mode 0755.
inline const std::string& ProgramFolder() {
  static const std::string folder = [] {
    std::string pattern = "/tmp/vs_programsXXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) return std::string(VS_BIN_DIR);
    chmod(pattern.c_str(), 0755);
    for (const char* p : {"vs6", "vs6his", "vsnews", "vs5to6"}) {
      std::error_code ec;
      fs::copy_file(fs::path(VS_BIN_DIR) / p, fs::path(pattern) / p, ec);
      chmod((fs::path(pattern) / p).c_str(), 0755);
    }
#ifdef VS_NO_LOCKS_LIBRARY
    std::error_code ec;
    fs::copy_file(VS_NO_LOCKS_LIBRARY, fs::path(pattern) / "no_locks.so", ec);
    chmod((fs::path(pattern) / "no_locks.so").c_str(), 0755);
#endif
    static const std::string removed = pattern;
    std::atexit([] {
      std::error_code ec;
      fs::remove_all(removed, ec);
    });
    return pattern;
  }();
  return folder;
}

class SharedBoard : public ::testing::Test {
 protected:
  void SetUp() override {
    if (geteuid() != 0) GTEST_SKIP() << "running the programs as other users needs root";
    chmod(temp_.path().c_str(), 0755);
    MakeBoard();
  }

  // A fresh board: alice:bbs 2775, config.dat, vs6.hlp, two items and a
  // history of two records, each alice:bbs 0660.
  void MakeBoard() {
    std::error_code ec;
    fs::remove_all(board_, ec);
    fs::create_directory(board_);
    Give(board_, kAlice, kBbs, 02775);
    config_ = support::SampleConfig();
    config_.HistoryOn = 1;
    WriteConfig();
    BoardFile("vs6.hlp", "@topic 1 Main menu\nhelp\n");
    BoardFile("vs6.dat", support::NewsRecords(2));
    BoardFile("vs6his.dat", vstest::HistoryRecord(1, 1, 1990, "old") + vstest::HistoryRecord(1, 3, 1995, "young"));
  }
  void WriteConfig(mode_t mode = 0660) { BoardFile("config.dat", support::Bytes(config_.Encode()), mode); }

  static void Give(const fs::path& p, uid_t uid, gid_t gid, mode_t mode) {
    ASSERT_EQ(lchown(p.c_str(), uid, gid), 0) << p;
    if (!fs::is_symlink(p)) {
      ASSERT_EQ(chmod(p.c_str(), mode), 0) << p;
    }
  }
  // A file of the board as the sysop made it: alice:bbs 0660.
  void BoardFile(const std::string& name, const std::string& bytes, mode_t mode = 0660) {
    support::WriteFile(B(name), bytes);
    Give(B(name), kAlice, kBbs, mode);
  }
  // A symbolic link at a board name, made by `owner`.
  void Link(const std::string& name, const fs::path& target, uid_t owner) {
    std::error_code ec;
    fs::remove(B(name), ec);
    fs::create_symlink(target, B(name));
    ASSERT_EQ(lchown(B(name).c_str(), owner, kBbs), 0);
  }
  // A file only root may read or write, outside the board.
  fs::path RootOnlyFile(const std::string& name, const std::string& bytes = "root's own bytes\n") const {
    const fs::path p = temp_.path() / name;
    support::WriteFile(p, bytes);
    chmod(p.c_str(), 0600);
    return p;
  }
  fs::path B(const std::string& name) const { return board_ / name; }

  // "<program> <args>" (one of ours) in the board's folder as `who`.
  support::ProgramOutcome Run(const User& who, const std::string& program, const std::string& args,
                              const std::string& input = "") const {
    return RunCommand(who, support::ShellQuote(ProgramFolder() + "/" + program) + " " + args, input);
  }
  // A shell command in the board's folder as `who`, killed after 20 seconds;
  // stdout and stderr together. The editor's menus read their keys from the
  // input, as a script's.
  support::ProgramOutcome RunCommand(const User& who, const std::string& line, const std::string& input = "",
                                     const std::string& before = "") const {
    const fs::path in = temp_.path() / "stdin.txt", out = temp_.path() / "out.txt";
    support::WriteFile(in, input);
    chmod(in.c_str(), 0644);
    support::ProgramOutcome o;
    o.code = support::RunBash("cd " + support::ShellQuote(board_.string()) +
                              " || exit 99; export PATH=/usr/bin:/bin VS6_KEYS_FROM_STDIN=1; " + before + AsUser(who) +
                              "timeout -s KILL 20 " + line + " < " + support::ShellQuote(in.string()) + " > " +
                              support::ShellQuote(out.string()) + " 2>&1");
    o.out = support::ReadFile(out);
    return o;
  }

  support::TempDir temp_{"vs_board"};
  fs::path board_ = temp_.path() / "board";  // where the programs run
  common::ConfigRecord config_;
};

}  // namespace shared
