// The vs6 program as a board's event script runs it: no terminal, stdin from a
// file or /dev/null, stdout into a file, in a board folder of its own.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "common/config_file.h"
#include "common/news_file.h"
#include "common/program_info.h"
#include "editor/bulletin_writer.h"
#include "editor/usage.h"
#include "platform/console/console.h"
#include "support/board_files.h"
#include "support/file_bytes.h"
#include "support/shell.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

using support::Bytes;
using support::ReadFile;
using support::WriteFile;

common::NewsItem MakeItem(const std::string& header) {
  common::NewsItem item;
  item.HeaderColour = 14;
  item.LineColour = 9;
  item.TextColour = 7;
  item.BackColour = 1;
  item.Header = header;
  item.Day = 20;
  item.Month = 11;
  item.Year = 1995;
  item.Lines[0] = "The text of " + header;
  return item;
}

std::string Records(const std::vector<std::string>& headers) {
  std::string s;
  for (const auto& h : headers) s += Bytes(MakeItem(h).Encode());
  return s;
}

// Item-end rows; the AVATAR colour codes hold 01h bytes of their own.
size_t Pages(const std::string& bulletin) {
  size_t n = 0;
  for (size_t at = bulletin.find("\x01\r\n"); at != std::string::npos; at = bulletin.find("\x01\r\n", at + 3)) ++n;
  return n;
}

struct Outcome {
  int code;
  std::string out;
  std::string err;
};

class BatchRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directory(board_);
    config_ = support::SampleConfig();
    config_.HistoryOn = 0;
    config_.PrinterOutput = 0;
  }

  // An empty board folder, for the next case of a table.
  void FreshBoard() {
    fs::remove_all(board_);
    fs::create_directory(board_);
  }
  void WriteConfig(const std::string& name = "config.dat") { WriteFile(board_ / name, Bytes(config_.Encode())); }
  void WriteHelp(const std::string& name = "vs6.hlp") { WriteFile(board_ / name, "help\n"); }
  void WriteNews(const std::vector<std::string>& headers, const std::string& name = "vs6.dat") {
    WriteFile(board_ / name, Records(headers));
  }
  void StandardBoard(const std::vector<std::string>& headers) {
    WriteConfig();
    WriteHelp();
    if (!headers.empty()) WriteNews(headers);
  }
  fs::path B(const std::string& name) const { return board_ / name; }

  // Runs vs6 in the board folder. input: stdin's bytes, or /dev/null when none.
  // prefix: shell commands run first (a ulimit, say).
  // feeder: a shell command whose output is stdin instead (keys typed with pauses).
  Outcome Vs6(const std::string& args, const std::optional<std::string>& input = std::nullopt,
              const std::string& prefix = "", const std::string& feeder = "") {
    std::string in = "/dev/null";
    if (input) {
      WriteFile(root_ / "in", *input);
      in = (root_ / "in").string();
    }
    const std::string outputs = " > '" + (root_ / "out").string() + "' 2> '" + (root_ / "err").string() + "'\n";
    const std::string run = "timeout 20 '" VS_BIN_DIR "/vs6' " + args;
    // The menus' keys come from `input`, as a scripted session gives them.
    const std::string script =
        "cd '" + board_.string() + "' || exit 99\nexport VS6_KEYS_FROM_STDIN=1\n" + prefix + "\n" +
        (feeder.empty() ? "exec " + run + " < '" + in + "'" : "{ " + feeder + "; } | " + run) + outputs;
    Outcome o;
    o.code = support::RunBash(script);
    o.out = ReadFile(root_ / "out");
    o.err = ReadFile(root_ / "err");
    return o;
  }

  // Names in the board folder, hidden ones (temporaries) included.
  std::vector<std::string> Listing() const { return support::SortedNames(board_); }

  common::ConfigRecord config_;
  support::TempDir temp_{"vs6batch"};
  const fs::path root_ = temp_.path();
  const fs::path board_ = root_ / "board";
};

TEST_F(BatchRunTest, StartupFailuresTellWhyAndEnd) {
  // History on, so that a run that went too far would leave vs6his.dat behind.
  config_.HistoryOn = 1;
  const std::string whole = Bytes(config_.Encode());
  struct Case {
    const char* name;
    std::optional<std::string> config;  // config.dat's bytes, or no file
    bool help;
    std::string output;
  };
  const std::string missingConfig = "\nERROR!\n\nConfig.dat configuration file not found!\n";
  const Case cases[] = {
      {"config missing", std::nullopt, true, missingConfig},
      {"config and help missing: the config is looked at first", std::nullopt, false, missingConfig},
      {"config damaged", std::string(40, '\x01'), true,
       "\nERROR!\n\nvs6: Config.dat configuration file is damaged (40 bytes, 116 needed)!\n"},
      {"config empty", std::string(), true,
       "\nERROR!\n\nvs6: Config.dat configuration file is damaged (0 bytes, 116 needed)!\n"},
      {"help missing", whole, false,
       "\nERROR!\n\nThe Help file was not found!!!\nVS6.HLP is needed to run the program.\n"},
  };
  // Where a new board's files come from, and the command that copies them.
  const std::string dir(common::ShippedFilesDir());
  const std::string hint =
      "vs6: to start a new board here, copy the shipped files:\n  cp " + dir + "config.dat " + dir + "vs6.hlp .\n";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const char* args : {"/W", ""}) {
      SCOPED_TRACE(std::string("args: ") + args);
      FreshBoard();
      if (c.config) WriteFile(B("config.dat"), *c.config);
      if (c.help) WriteHelp();
      WriteNews({"One"});
      const Outcome o = Vs6(args);
      EXPECT_EQ(o.code, 1);
      // The run ends on it, so a script reads it on stderr, with where a new
      // board's files come from.
      EXPECT_EQ(o.out, "");
      EXPECT_EQ(o.err, c.output + hint);
      EXPECT_FALSE(fs::exists(B("NEWS.ASC")));
      EXPECT_FALSE(fs::exists(B("vs6his.dat")));
      EXPECT_EQ(ReadFile(B("vs6.dat")), Records({"One"}));
    }
  }
}

TEST_F(BatchRunTest, WriteWithAnEmptyTableWritesNothing) {
  struct Case {
    const char* name;
    std::optional<std::string> database;
  };
  const Case cases[] = {
      {"no vs6.dat", std::nullopt}, {"empty vs6.dat", std::string()}, {"less than one record", std::string(1000, 'x')}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FreshBoard();
    StandardBoard({});
    if (c.database) WriteFile(B("vs6.dat"), *c.database);
    const std::vector<std::string> before = Listing();
    const Outcome o = Vs6("/W");
    EXPECT_EQ(o.code, 0);
    EXPECT_EQ(o.out, "");
    EXPECT_EQ(Listing(), before);
    if (c.database) {
      EXPECT_EQ(ReadFile(B("vs6.dat")), *c.database);
    }
  }
}

// The binary writes what the writer writes for the same board.
TEST_F(BatchRunTest, WriteMakesTheThreeBulletins) {
  StandardBoard({"First", "Second"});
  const Outcome o = Vs6("/W");
  ASSERT_EQ(o.code, 0) << o.out << o.err;
  EXPECT_EQ(o.out, "");

  const fs::path expected = root_ / "expected";
  fs::create_directory(expected);
  editor::Vs6State state;
  state.Config = config_;
  state.Table.ItemCount = 2;
  state.Table.Item(1) = MakeItem("First");
  state.Table.Item(2) = MakeItem("Second");
  {
    const support::CurrentDir inExpected(expected);
    editor::WriteBulletinFiles(state, editor::WriteMode::Silent);
  }
  for (const char* f : {"NEWS.ANS", "NEWS.AVT", "NEWS.ASC"}) {
    SCOPED_TRACE(f);
    EXPECT_EQ(ReadFile(B(f)), ReadFile(expected / f));
  }
  EXPECT_EQ(Pages(ReadFile(B("NEWS.ASC"))), 2u);
  // A batch run does not save the table.
  EXPECT_EQ(ReadFile(B("vs6.dat")), Records({"First", "Second"}));
}

// A board copied from a DOS disk: every name in upper case.
TEST_F(BatchRunTest, UpperCaseDosNamesAreFound) {
  config_.AnsiFileName = "news.ans";
  config_.AvatarFileName = "news.avt";
  config_.AsciiFileName = "news.asc";
  WriteConfig("CONFIG.DAT");
  WriteHelp("VS6.HLP");
  WriteNews({"From DOS"}, "VS6.DAT");
  WriteFile(B("NEWS.ASC"), "old bulletin");
  const Outcome o = Vs6("/W");
  ASSERT_EQ(o.code, 0) << o.out << o.err;
  const std::vector<std::string> expected = {"CONFIG.DAT", "NEWS.ASC", "VS6.DAT", "VS6.HLP", "news.ans", "news.avt"};
  EXPECT_EQ(Listing(), expected);
  EXPECT_NE(ReadFile(B("NEWS.ASC")).find("From DOS"), std::string::npos);
}

TEST_F(BatchRunTest, LoadSwitchPicksTheDatabase) {
  struct Case {
    const char* args;
    std::vector<std::string> headers;
  };
  const Case cases[] = {
      {"/Lother.dat /W", {"Other"}},        {"/W /LOTHER.DAT", {"Other"}}, {"/W -lother.dat", {"Other"}},
      {"/W /Lmissing.dat", {"One", "Two"}}, {"/W /L", {"One", "Two"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    FreshBoard();
    StandardBoard({"One", "Two"});
    WriteNews({"Other"}, "other.dat");
    const Outcome o = Vs6(c.args);
    ASSERT_EQ(o.code, 0) << o.out << o.err;
    const std::string asc = ReadFile(B("NEWS.ASC"));
    EXPECT_EQ(Pages(asc), c.headers.size());
    for (const auto& h : c.headers) EXPECT_NE(asc.find("\r\n" + h + "\r\n"), std::string::npos) << h;
  }
}

TEST_F(BatchRunTest, DeleteAllAsksFirst) {
  const std::string question = "Are you sure you wish to delete all of vs6.dat (Y/n) ??\n";
  const std::string otherQuestion = "Are you sure you wish to delete all of other.dat (Y/n) ??\n";
  struct Case {
    const char* name;
    std::string args;
    std::optional<std::string> input;
    const char* removed;  // the file that goes, or null
    std::string output;
  };
  const Case cases[] = {
      {"y", "/D", "y", "vs6.dat", question + "\nDeleting all!!\n\n"},
      {"Enter", "/D", "\r", "vs6.dat", question + "\nDeleting all!!\n\n"},
      {"other keys, then Y", "/D", "x7 Y", "vs6.dat", question + "\nDeleting all!!\n\n"},
      {"n", "/D", "n", nullptr, question + "Aborted!\n"},
      {"end of input", "/D", std::nullopt, nullptr, question + "Aborted!\n"},
      {"other keys only", "/D", "xq", nullptr, question + "Aborted!\n"},
      {"the /L file", "/Lother.dat /D", "y", "other.dat", otherQuestion + "\nDeleting all!!\n\n"},
      // NUL (Ctrl-@) is a key of its own that the question ignores; it must not
      // take the key after it as the second half of a two-code key.
      {"NUL, then n", "/D", std::string("\0nY", 3), nullptr, question + "Aborted!\n"},
      {"NUL, then y", "/D", std::string("\0y", 2), "vs6.dat", question + "\nDeleting all!!\n\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FreshBoard();
    StandardBoard({"One"});
    WriteNews({"Other"}, "other.dat");
    const Outcome o = Vs6(c.args, c.input);
    EXPECT_EQ(o.code, 0);
    EXPECT_EQ(o.out, c.output);
    for (const char* f : {"vs6.dat", "other.dat"})
      EXPECT_EQ(fs::exists(B(f)), c.removed == nullptr || std::string(f) != c.removed) << f;
  }
}

TEST_F(BatchRunTest, DeleteAllWithAnEmptyTableAsksNothing) {
  StandardBoard({});
  const Outcome o = Vs6("/D", "y");
  EXPECT_EQ(o.code, 0);
  EXPECT_EQ(o.out, "");
}

TEST_F(BatchRunTest, WriteAndViewTogetherInEitherOrder) {
  for (const char* args : {"/W /V", "/V /W"}) {
    SCOPED_TRACE(args);
    FreshBoard();
    StandardBoard({"One", "Two"});
    const Outcome o = Vs6(args);
    EXPECT_EQ(o.code, 0) << o.out << o.err;
    EXPECT_EQ(Pages(ReadFile(B("NEWS.ASC"))), 2u);
    EXPECT_EQ(ReadFile(B("vs6.dat")), Records({"One", "Two"}));  // no save after the switches
  }
}

// A bulletin that cannot be replaced stops the run with the DOS error, and the
// old file stays whole; the bulletins after it are not written.
TEST_F(BatchRunTest, ReadOnlyBulletinStopsTheRun) {
  struct Case {
    const char* file;
    std::vector<std::string> written, absent;
  };
  const Case cases[] = {
      {"NEWS.ANS", {}, {"NEWS.AVT", "NEWS.ASC"}},
      {"NEWS.AVT", {"NEWS.ANS"}, {"NEWS.ASC"}},
      {"NEWS.ASC", {"NEWS.ANS", "NEWS.AVT"}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    FreshBoard();
    StandardBoard({"One"});
    WriteFile(B(c.file), "the old bulletin");
    fs::permissions(B(c.file), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    const Outcome o = Vs6("/W");
    EXPECT_EQ(o.code, 5);
    EXPECT_EQ(o.out.find("ERROR!"), std::string::npos) << "the stop is told on stderr: " << o.out;
    EXPECT_NE(o.err.find("ERROR!"), std::string::npos) << o.err;
    EXPECT_NE(o.err.find("5"), std::string::npos) << o.err;
    EXPECT_NE(o.err.find(c.file), std::string::npos) << o.err;
    EXPECT_EQ(ReadFile(B(c.file)), "the old bulletin");
    for (const auto& f : c.written) EXPECT_EQ(Pages(ReadFile(B(f))), 1u) << f;
    for (const auto& f : c.absent) EXPECT_FALSE(fs::exists(B(f))) << f;
    for (const auto& name : Listing()) EXPECT_NE(name[0], '.') << "temporary left: " << name;
  }
}

// The save at the start of an interactive run, on a disk that fills up: the
// run is told and goes on, and the old file stays as it was (the same file, not
// a copy of it), with no temporary left.
TEST_F(BatchRunTest, FullDiskDuringTheStartupSaveKeepsTheOldFile) {
  StandardBoard({});
  std::vector<std::string> headers;
  for (int i = 1; i <= 30; ++i) headers.push_back("Item " + std::to_string(i));
  WriteNews(headers);
  const std::string old = ReadFile(B("vs6.dat"));
  const auto inode = [&] {
    struct stat st {};
    stat(B("vs6.dat").c_str(), &st);
    return st.st_ino;
  };
  const ino_t before = inode();

  const Outcome full = Vs6("", "k", "ulimit -f 20");  // 20 KiB: less than the 30 records
  EXPECT_EQ(full.code, 0) << full.out << full.err;
  EXPECT_EQ(ReadFile(B("vs6.dat")), old);
  EXPECT_EQ(inode(), before);
  for (const auto& name : Listing()) EXPECT_NE(name[0], '.') << "temporary left: " << name;

  // With room, the same run saves the 30 items it loaded.
  const Outcome roomy = Vs6("");
  EXPECT_EQ(roomy.code, 0);
  EXPECT_EQ(ReadFile(B("vs6.dat")), old);
  EXPECT_NE(inode(), before);
}

// The same stop in the middle of an interactive run: the report still reaches
// the operator, after the screen, with the DOS error as the exit code.
TEST_F(BatchRunTest, UnwritableBulletinInAnInteractiveRunIsReported) {
  StandardBoard({"One"});
  WriteFile(B("NEWS.AVT"), "the old bulletin");
  fs::permissions(B("NEWS.AVT"), fs::perms::owner_read);
  // A key for the title screen, then W at the main menu (which drops keys typed
  // before it is up).
  const Outcome o = Vs6("", std::nullopt, "", "printf x; sleep 1; printf W");
  EXPECT_EQ(o.code, 5);
  EXPECT_NE(o.err.find("ERROR!\nvs6: Runtime error 5: "), std::string::npos) << o.err;
  EXPECT_NE(o.err.find("(NEWS.AVT)"), std::string::npos) << o.err;
  EXPECT_EQ(ReadFile(B("NEWS.AVT")), "the old bulletin");
}

TEST_F(BatchRunTest, UsageNamesEverySwitch) {
  StandardBoard({});
  for (const char* args : {"/?", "/? /W"}) {
    SCOPED_TRACE(args);
    const Outcome o = Vs6(args);
    EXPECT_EQ(o.code, 0);
    for (const char* sw : {"/L", "/?", "/W", "/V", "/D"}) EXPECT_NE(o.out.find(sw), std::string::npos) << sw;
  }
}

// The switches are written once: /? and --help show the same lines for them.
TEST_F(BatchRunTest, UsageAndHelpShowTheSameSwitches) {
  StandardBoard({});
  const std::string switches = editor::SwitchSummary();
  for (const char* args : {"/?", "--help"}) {
    SCOPED_TRACE(args);
    const Outcome o = Vs6(args);
    EXPECT_EQ(o.code, 0);
    EXPECT_NE(o.out.find(switches), std::string::npos) << o.out;
  }
}

TEST_F(BatchRunTest, HistoryFileOnlyWhenTheOptionIsOn) {
  for (uint8_t on : {0, 1}) {
    SCOPED_TRACE(static_cast<int>(on));
    FreshBoard();
    config_.HistoryOn = on;
    StandardBoard({"One"});
    const Outcome o = Vs6("");
    EXPECT_EQ(o.code, 0) << o.out << o.err;
    EXPECT_EQ(fs::exists(B("vs6his.dat")), on == 1);
  }
}

}  // namespace
