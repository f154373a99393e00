// vs6 /D on a shared board: it deletes only the file it names in its question,
// never vs6.dat for a /L whose name went astray, and a delete that fails ends
// with its DOS error number, so that `vs6 /D && ...` stops there.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "shared_folder/shared_board.h"

namespace shared {
namespace {

using DeleteSwitch = SharedBoard;

// The question names the file that Y removes.
TEST_F(DeleteSwitch, TheQuestionNamesTheFileItDeletes) {
  BoardFile("old.dat", support::NewsRecords(1, "Old "));
  struct Case {
    const char* args;
    const char* file;
  } cases[] = {{"/D", "vs6.dat"}, {"/Lold.dat /D", "old.dat"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    const auto r = Run(kAliceUser, "vs6", c.args, "y");
    EXPECT_EQ(r.code, 0) << r.out;
    EXPECT_EQ(r.out.find("Are you sure you wish to delete all of " + std::string(c.file) + " (Y/n) ??\n"), 0u) << r.out;
    EXPECT_FALSE(fs::exists(B(c.file)));
    BoardFile(c.file, support::NewsRecords(1));
  }
}

// /L with no name attached names no file: /D deletes nothing (vs6.dat least of
// all) and says that /L takes its name attached; the run ends as a usage
// error. The name split off by a blank, an Esc or a tab is a word of its own.
TEST_F(DeleteSwitch, AnEmptyLoadSwitchDeletesNothing) {
  BoardFile("old.dat", support::NewsRecords(1, "Old "));
  const std::string news = support::ReadFile(B("vs6.dat"));
  for (const char* args : {"/L /D", "/L old.dat /D", "/D /L", "$'/L\\eold.dat' /D", "$'/L\\told.dat' /D"}) {
    SCOPED_TRACE(args);
    const auto r = Run(kAliceUser, "vs6", args, "y");
    EXPECT_EQ(r.code, 2) << r.out;
    EXPECT_NE(r.out.find("/L takes the database's name attached (/Lold.dat): nothing was deleted."), std::string::npos)
        << r.out;
    EXPECT_EQ(r.out.find("Are you sure"), std::string::npos) << "no question: " << r.out;
    EXPECT_TRUE(support::ReadFile(B("vs6.dat")) == news) << "vs6.dat is gone or changed";
    EXPECT_TRUE(fs::exists(B("old.dat")));
  }
}

// A delete that fails ends with the DOS error number; a file that is gone by
// the time it is deleted ends with 0, as nothing was left to delete.
TEST_F(DeleteSwitch, AFailedDeleteEndsWithItsDosErrorNumber) {
  struct Case {
    const char* what;
    mode_t fileMode;
    mode_t folderMode;
    int code;
    const char* line;
  } cases[] = {
      {"a write-protected vs6.dat", 0440, 02775, 5, "Could not delete vs6.dat: it is write-protected (DOS error 5)"},
      {"a folder bob may not write", 0660, 02755, 5, "(DOS error 5)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MakeBoard();
    ASSERT_EQ(chmod(B("vs6.dat").c_str(), c.fileMode), 0);
    ASSERT_EQ(chmod(board_.c_str(), c.folderMode), 0);
    const auto r = Run(kBobUser, "vs6", "/D", "y");
    EXPECT_EQ(r.code, c.code) << r.out;
    EXPECT_NE(r.out.find(c.line), std::string::npos) << r.out;
    EXPECT_TRUE(fs::exists(B("vs6.dat")));
    const auto chained = RunCommand(kBobUser,
                                    "bash -c " + support::ShellQuote(support::ShellQuote(ProgramFolder() + "/vs6") +
                                                                     " /D && echo the script went on"),
                                    "y");
    EXPECT_NE(chained.code, 0);
    EXPECT_EQ(chained.out.find("the script went on"), std::string::npos) << chained.out;
  }
}

}  // namespace
}  // namespace shared
