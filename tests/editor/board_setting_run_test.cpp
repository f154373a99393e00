// vs6 writes each item's page end for the board that vestamar.toml names,
// from /W and from the menus' W alike; without the file the bulletins are
// the DOS release's; a file it cannot take stops the run before anything is
// written.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/board_settings.h"
#include "layout/bulletin_file.h"
#include "support/board_files.h"
#include "support/file_bytes.h"
#include "support/shell.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

struct Vs6Run {
  int code;
  std::string out, err;
};

class BoardSettingRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directory(board_);
    config_ = support::SampleConfig();
    support::WriteFile(board_ / "config.dat", support::Bytes(config_.Encode()));
    support::WriteFile(board_ / "vs6.hlp", "help\n");
    support::WriteFile(board_ / "vs6.dat", support::NewsRecords(3));
    common::LoadNewsTable((board_ / "vs6.dat").string(), table_);
  }

  // vs6 in the board folder, its keys from `feeder`'s output (none: /dev/null).
  Vs6Run Vs6(const std::string& args, const std::string& feeder = "") {
    const std::string run = "VS6_KEYS_FROM_STDIN=1 timeout 20 '" VS_BIN_DIR "/vs6' " + args;
    const std::string script = "cd " + support::ShellQuote(board_.string()) + " && " +
                               (feeder.empty() ? run + " < /dev/null" : "{ " + feeder + "; } | " + run) +
                               " > ../out 2> ../err";
    Vs6Run r;
    r.code = support::RunBash(script);
    r.out = support::ReadFile(temp_.path() / "out");
    r.err = support::ReadFile(temp_.path() / "err");
    return r;
  }

  // The three files as the layout makes them for that page end.
  void ExpectBulletinsFor(const std::string_view pageEnd) {
    const std::vector<int> all = {1, 2, 3};
    const struct {
      const char* file;
      layout::BulletinKind kind;
    } files[] = {{"NEWS.ANS", layout::BulletinKind::Ansi},
                 {"NEWS.AVT", layout::BulletinKind::Avatar},
                 {"NEWS.ASC", layout::BulletinKind::Ascii}};
    for (const auto& f : files) {
      SCOPED_TRACE(f.file);
      common::AnsiState ansi;
      EXPECT_TRUE(support::ReadFile(board_ / f.file) ==
                  layout::BulletinBytes(f.kind, table_, all, config_, ansi, layout::PageEnd{pageEnd}));
    }
  }

  support::TempDir temp_{"vs6board"};
  const fs::path board_ = temp_.path() / "board";
  common::ConfigRecord config_;
  common::NewsTable table_;
};

TEST_F(BoardSettingRunTest, WithoutTheFileTheBulletinsAreTheDosBoards) {
  ASSERT_EQ(Vs6("/W").code, 0);
  ExpectBulletinsFor(std::string_view("\x01", 1));
}

TEST_F(BoardSettingRunTest, SlashWAndTheMenusWriteThePageEndOfTheBoardNamed) {
  for (const common::BoardSoftware& board : common::KnownBoards()) {
    SCOPED_TRACE(std::string(board.name));
    support::WriteFile(board_ / "vestamar.toml", "board = \"" + std::string(board.name) + "\"\n");
    for (const std::string_view name : {"NEWS.ANS", "NEWS.AVT", "NEWS.ASC"}) fs::remove(board_ / name);
    const Vs6Run batch = Vs6("/W");
    ASSERT_EQ(batch.code, 0) << batch.err;
    ExpectBulletinsFor(board.pageEnd);
  }
  // The menus read the same setting: a board with a code of its own and one
  // with none. A key for the title screen, then W at the main menu (which
  // drops keys typed before it is up), a key for the information box, Q.
  for (const std::string_view name : {"synchronet", "enigma"}) {
    SCOPED_TRACE(std::string(name));
    support::WriteFile(board_ / "vestamar.toml", "board = \"" + std::string(name) + "\"\n");
    for (const std::string_view file : {"NEWS.ANS", "NEWS.AVT", "NEWS.ASC"}) fs::remove(board_ / file);
    const Vs6Run menus = Vs6("", "printf x; sleep 1; printf 'W Q'");
    ASSERT_EQ(menus.code, 0) << menus.err;
    ExpectBulletinsFor(common::FindBoard(name)->pageEnd);
  }
}

TEST_F(BoardSettingRunTest, AFileItCannotTakeStopsTheRunBeforeAnythingIsWritten) {
  support::WriteFile(board_ / "NEWS.ANS", "the bulletin of yesterday");
  for (const std::string text : {"board = \"synchronett\"\n", "board = synchronet\n", "bulletin = \"X\"\n"}) {
    SCOPED_TRACE(text);
    support::WriteFile(board_ / "vestamar.toml", text);
    for (const std::string args : {"/W", ""}) {
      SCOPED_TRACE(args);
      const Vs6Run r = Vs6(args, "printf Q");
      EXPECT_EQ(r.code, 1);
      EXPECT_NE(r.err.find("vestamar.toml line 1"), std::string::npos) << r.err;
      EXPECT_NE(r.err.find("dos, synchronet, mystic, wwiv, enigma, vision3, talisman"), std::string::npos) << r.err;
      EXPECT_EQ(support::ReadFile(board_ / "NEWS.ANS"), "the bulletin of yesterday");
      EXPECT_FALSE(fs::exists(board_ / "NEWS.AVT"));
    }
  }
  // A run that writes no bulletin does not read it: /D deletes all the same.
  const Vs6Run deleted = Vs6("/D", "printf '\\r'");
  EXPECT_EQ(deleted.code, 0) << deleted.err;
  EXPECT_FALSE(fs::exists(board_ / "vs6.dat"));
}

TEST_F(BoardSettingRunTest, AFileOfControlBytesIsToldSafely) {
  support::WriteFile(board_ / "vestamar.toml", "board = \"\x1b]0;owned\x07\"\n");
  const Vs6Run r = Vs6("/W");
  EXPECT_EQ(r.code, 1);
  EXPECT_EQ(r.err.find('\x1b'), std::string::npos) << r.err;
  EXPECT_EQ(r.err.find('\x07'), std::string::npos) << r.err;
}

}  // namespace
