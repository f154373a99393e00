// vs6 on board folders in states a real one can be in (copied from DOS,
// restored from a backup, set up by hand): something other than a file at a
// fixed name, files that may not be read, names too long to use, a
// write-protected database, more records than the table keeps, control bytes
// in a configured name. Each run must end with a clear line and lose nothing;
// none may block.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "common/config_file.h"
#include "common/news_file.h"
#include "support/board_files.h"
#include "support/file_bytes.h"
#include "support/odd_files.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using support::OddKind;
using support::ReadFile;
using support::WriteFile;

using support::NewsRecords;

class HostileFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directory(board_);
    config_ = support::SampleConfig();
  }
  void Board(int items = 2) {
    fs::remove_all(board_);
    fs::create_directory(board_);
    WriteConfig();
    WriteFile(B("vs6.hlp"), "@topic 1 Main menu\nhelp\n");
    if (items > 0) WriteFile(B("vs6.dat"), NewsRecords(items));
  }
  void WriteConfig() {
    const auto bytes = config_.Encode();
    WriteFile(B("config.dat"), std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  }
  fs::path B(const std::string& name) const { return board_ / name; }
  support::ProgramOutcome Vs6(const std::string& args, const std::string& input = "", bool asUser = false) {
    return support::RunInFolder(board_, "vs6", args, input, asUser);
  }
  std::vector<std::string> Names() const { return support::SortedNames(board_); }
  bool NoBulletins() const {
    return !fs::exists(B("NEWS.ANS")) && !fs::exists(B("NEWS.AVT")) && !fs::exists(B("NEWS.ASC"));
  }

  common::ConfigRecord config_;
  support::TempDir temp_{"vs6hostile"};
  const fs::path board_ = temp_.path() / "board";
};

// A FIFO, a socket or a folder at each fixed name (and at the /L name):
// refused at once with one line naming it and saying what it is, exit 1,
// nothing written, and no run blocks on it.
TEST_F(HostileFiles, SomethingOtherThanAFileAtAFixedNameIsRefusedWithoutBlocking) {
  struct Case {
    const char* name;
    const char* args;
  } cases[] = {{"config.dat", "/W"},
               {"vs6.hlp", "/W"},
               {"vs6.dat", "/W"},
               {"vs6.dat", ""},
               {"news.dat", "/Lnews.dat /W"},
               {"news.dat", "/Lnews.dat /D"},
               {"vs6his.dat", "/W"}};
  for (const Case& c : cases) {
    for (const OddKind kind : {OddKind::Fifo, OddKind::Socket, OddKind::Folder}) {
      config_.HistoryOn = std::string(c.name) == "vs6his.dat" ? 1 : 0;
      Board();
      const std::string before = ReadFile(B("vs6.dat"));
      ASSERT_TRUE(support::MakeOdd(B(c.name), kind)) << c.name;
      const auto r = Vs6(c.args, "y");
      const std::string what = std::string(c.name) + " with " + c.args + " as " + support::OddKindName(kind);
      EXPECT_FALSE(r.Hung()) << what;
      EXPECT_EQ(r.code, 1) << what << "\n" << r.out;
      EXPECT_NE(r.out.find(std::string(c.name) + " is " + support::OddKindName(kind) + ", not a file"),
                std::string::npos)
          << what << "\n"
          << r.out;
      EXPECT_TRUE(NoBulletins()) << what;
      if (std::string(c.name) != "vs6.dat") {
        EXPECT_EQ(ReadFile(B("vs6.dat")), before) << what;
      }
    }
  }
}

// As an ordinary user, a file that may be written but not read (mode 200) is
// not missing: it is reported unreadable, with the reason, and nothing writes
// over it. The superuser reads every file, so the runs drop to the user nobody.
TEST_F(HostileFiles, FilesThatMayNotBeReadAreReportedAndNeverWrittenOver) {
  struct Case {
    const char* name;
    mode_t mode;
    const char* args;
  } cases[] = {{"vs6.dat", 0200, "/W"},  {"vs6.dat", 0200, ""},   {"config.dat", 0200, "/W"},
               {"config.dat", 0000, ""}, {"vs6.hlp", 0000, "/W"}, {"news.dat", 0200, "/Lnews.dat /D"}};
  for (const Case& c : cases) {
    Board(3);
    WriteFile(B("news.dat"), NewsRecords(5, "Other "));
    support::OpenToOrdinaryUser(board_);
    for (const std::string& name : Names()) support::OwnedByOrdinaryUser(B(name), 0644);
    support::OwnedByOrdinaryUser(B(c.name), c.mode);
    const std::string before = ReadFile(B(c.name));  // the test may read it
    const std::string news = ReadFile(B("vs6.dat"));
    const auto r = Vs6(c.args, "yq", true);
    const std::string what = std::string(c.name) + " mode " + std::to_string(c.mode) + " with " + c.args;
    EXPECT_FALSE(r.Hung()) << what;
    EXPECT_EQ(r.code, 1) << what << "\n" << r.out;
    EXPECT_NE(r.out.find(std::string(c.name) + " cannot be read: Permission denied"), std::string::npos) << what << "\n"
                                                                                                         << r.out;
    EXPECT_EQ(r.out.find("not found"), std::string::npos) << what << ": not missing\n" << r.out;
    EXPECT_EQ(ReadFile(B(c.name)), before) << what;
    EXPECT_EQ(ReadFile(B("vs6.dat")), news) << what;
    EXPECT_TRUE(NoBulletins()) << what;
  }
}

// A /L name longer than a file name may be is refused, never cut to a name
// that could mean another file: /D then deletes nothing.
TEST_F(HostileFiles, LoadNameTooLongIsAnErrorNotAShorterName) {
  Board(2);
  const std::string news = ReadFile(B("vs6.dat"));
  for (const size_t length : {size_t{256}, size_t{300}, size_t{5000}}) {
    const auto r = Vs6("/L" + std::string(length, 'n') + " /D", "\r");
    EXPECT_FALSE(r.Hung());
    EXPECT_EQ(r.code, 1) << length << "\n" << r.out.substr(0, 400);
    EXPECT_NE(r.out.find("the name is too long to use"), std::string::npos) << length;
    EXPECT_EQ(ReadFile(B("vs6.dat")), news) << length;
  }
  // Within the bound, a name through a folder that is not there is a missing
  // file, passed over as DOS did.
  const auto missing = Vs6("/L" + std::string(200, 'd') + "/" + std::string(50, 'f') + " /W");
  EXPECT_EQ(missing.code, 0) << missing.out;
}

// A configured bulletin name whose stored length is over its 12 characters
// (a damaged config.dat) is refused, never cut to a name that is another file.
TEST_F(HostileFiles, ConfiguredNameTooLongIsAnErrorNotAShorterName) {
  Board(2);
  std::string config = ReadFile(B("config.dat"));
  config[75] = static_cast<char>(40);  // the ANSI file name's length byte
  WriteFile(B("config.dat"), config);
  const auto r = Vs6("/W");
  EXPECT_EQ(r.code, 3) << r.out;
  EXPECT_NE(r.out.find("stored length (40) is over 12"), std::string::npos) << r.out;
  EXPECT_TRUE(NoBulletins());
}

// /L naming a file that does not exist: /D deletes nothing (not vs6.dat,
// which the run fell back to) and says in one line that the named file does
// not exist; the run ends as usual.
TEST_F(HostileFiles, DeleteAllWithAMissingLoadFileDeletesNothing) {
  Board(2);
  WriteFile(B("other.dat"), NewsRecords(1, "Other "));
  std::vector<std::pair<std::string, std::string>> before;
  for (const std::string& name : Names()) before.emplace_back(name, ReadFile(B(name)));
  for (const std::string input : {"\r", "y", "Y"}) {
    const auto r = Vs6("/Lnew.dat /D", input);
    EXPECT_EQ(r.code, 0) << r.out;
    EXPECT_NE(r.out.find("The file new.dat does not exist: nothing was deleted."), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("Are you sure"), std::string::npos) << "no question about a file that is not there";
    std::vector<std::pair<std::string, std::string>> after;
    for (const std::string& name : Names()) after.emplace_back(name, ReadFile(B(name)));
    EXPECT_EQ(after, before);
  }
  // A /L file that does exist is still the one deleted.
  const auto r = Vs6("/Lother.dat /D", "\r");
  EXPECT_EQ(r.code, 0);
  EXPECT_FALSE(fs::exists(B("other.dat")));
  EXPECT_TRUE(fs::exists(B("vs6.dat")));
}

// /D honours the write-protection mark as DOS did: a vs6.dat without write
// permission stays, one line says so, and the run ends with the DOS error
// number. Holds for the superuser too.
TEST_F(HostileFiles, DeleteAllKeepsAWriteProtectedDatabaseAndEndsWithItsError) {
  Board(2);
  const std::string news = ReadFile(B("vs6.dat"));
  chmod(B("vs6.dat").c_str(), 0444);
  const auto r = Vs6("/D", "y");
  EXPECT_EQ(r.code, 5) << "the delete failed: " << r.out;
  EXPECT_EQ(ReadFile(B("vs6.dat")), news);
  EXPECT_NE(r.out.find("Could not delete vs6.dat: it is write-protected (DOS error 5)"), std::string::npos) << r.out;
  chmod(B("vs6.dat").c_str(), 0644);
  EXPECT_EQ(Vs6("/D", "y").code, 0);
  EXPECT_FALSE(fs::exists(B("vs6.dat"))) << "a writable one is deleted";
}

// A vs6.dat with more than the table keeps (over 30 records, or a partial
// record at its end): before the first rewrite its bytes are kept once beside
// it, never over an older copy; the table is still loaded and saved by the
// load and save rules.
TEST_F(HostileFiles, OversizedDatabaseIsKeptOnceBeforeTheFirstRewrite) {
  struct Case {
    std::string bytes;
    const char* backup;
    bool olderCopy;
  } cases[] = {{NewsRecords(31), "vs6.dat.bak", false},
               {NewsRecords(2) + std::string(100, 'p'), "vs6.dat.bak", false},
               {NewsRecords(40), "vs6.dat.bak2", true}};
  for (const Case& c : cases) {
    Board(0);
    WriteFile(B("vs6.dat"), c.bytes);
    if (c.olderCopy) WriteFile(B("vs6.dat.bak"), "an older copy");
    const auto r = Vs6("", "kq");
    EXPECT_EQ(r.code, 0) << r.out;
    EXPECT_EQ(ReadFile(B(c.backup)), c.bytes) << c.backup;
    if (c.olderCopy) {
      EXPECT_EQ(ReadFile(B("vs6.dat.bak")), "an older copy");
    }
    const size_t whole = std::min<size_t>(c.bytes.size() / 1469, 30);
    EXPECT_EQ(ReadFile(B("vs6.dat")), c.bytes.substr(0, whole * 1469)) << "the save rule";
    // Once: the next run finds a file the table holds whole and keeps nothing.
    const auto names = Names();
    EXPECT_EQ(Vs6("", "q").code, 0);
    EXPECT_EQ(Names(), names);
  }
  // /W rewrites nothing and so keeps nothing.
  Board(0);
  WriteFile(B("vs6.dat"), NewsRecords(31));
  EXPECT_EQ(Vs6("/W").code, 0);
  EXPECT_FALSE(fs::exists(B("vs6.dat.bak")));
  EXPECT_EQ(ReadFile(B("vs6.dat")), NewsRecords(31));
}

// Outside bytes in a message (a configured bulletin name, the /L name) never
// reach the output raw: C0 controls, ESC sequences, C1 controls sent as UTF-8
// and bidi overrides show as escapes, so the line cannot be overwritten, set
// the window title or write the clipboard.
TEST_F(HostileFiles, ControlBytesInANameAreShownEscaped) {
  struct Case {
    std::string ansiName;  // configured
    std::string args;
    std::string shown;
  } cases[] = {
      {std::string("x/\x1b[2J\r\b\x07z", 10), "/W", "(x/\\x1B[2J\\x0D\\x08\\x07z)"},
      // Bytes of 32 and below end a word of the command line, so a name holds
      // none; DEL and C1 controls it may hold.
      {"NEWS.ANS", "$'/Lnews\\x7f\\xe2\\x80\\xae\\xc2\\x9b\\x9b.dat' /D",
       "The file news\\x7F\\u202E\\u009B\\x9B.dat does not exist"},
  };
  for (const Case& c : cases) {
    config_.AnsiFileName = c.ansiName;
    Board(2);
    const auto r = Vs6(c.args, "y");
    EXPECT_NE(r.out.find(c.shown), std::string::npos) << c.args << "\n" << r.out;
    for (const std::string raw : {"\x1b", "\r", "\b", "\x07", "\x7f", "\xe2\x80\xae", "\xc2\x9b"})
      EXPECT_EQ(r.out.find(raw), std::string::npos) << c.args << ": " << int(static_cast<unsigned char>(raw[0]));
  }
}

}  // namespace
