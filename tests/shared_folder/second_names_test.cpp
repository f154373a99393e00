// Hard links at the board's names. A member may give vs6.dat a second name
// (`ln vs6.dat vs6.lck`: the kernel's protected_hardlinks allows it, as the
// member may write vs6.dat), and with protected_hardlinks off any file of the
// same file system can be linked in. Nothing is written in place through a
// second name (the lock file, the history's append), and root reads no board
// file with a second name unless root owns it and the board. The links of
// the cases that need protected_hardlinks off are made here by root.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "common/exit_codes.h"
#include "shared_folder/shared_board.h"

namespace shared {
namespace {

using SecondNames = SharedBoard;

// vs6.lck as a second name of vs6.dat: every writer is refused with 75 and is
// told to remove it; the table stays whole.
TEST_F(SecondNames, ALockFileWithASecondNameHoldsTheBoardAndIsNeverWritten) {
  struct Case {
    const char* what;
    const User* runner;
    const char* program;
    const char* args;
  } cases[] = {
      {"vsnews add by the sysop", &kAliceUser, "vsnews", "add --header New -"},
      {"the editor's menus", &kAliceUser, "vs6", ""},
      {"vs6 /D", &kBobUser, "vs6", "/D"},
      {"root's vsnews add", &kRoot, "vsnews", "add --header New -"},
      {"vs5to6", &kRoot, "vs5to6", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MakeBoard();
    BoardFile("vs5.dat", std::string(1230, '\0'));
    const std::string news = support::ReadFile(B("vs6.dat"));
    const auto link = RunCommand(kMalloryUser, "ln vs6.dat vs6.lck");
    ASSERT_EQ(link.code, 0) << link.out;
    const auto r = Run(*c.runner, c.program, c.args, "y\ntext\n");
    EXPECT_EQ(r.code, common::kExitBoardBusy) << r.out;
    EXPECT_NE(r.out.find("vs6.lck"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("remove it"), std::string::npos) << r.out;
    EXPECT_TRUE(support::ReadFile(B("vs6.dat")) == news) << "vs6.dat was written through vs6.lck";
    EXPECT_EQ(fs::hard_link_count(B("vs6.dat")), 2u);
  }
}

// A root-only file linked in as vs6.lck or vs6his.dat: root's runs never write
// into it. The lock refuses (75); the history's append and the purge refuse
// with one line and write nothing, the item itself is stored.
TEST_F(SecondNames, RootWritesNothingInPlaceThroughASecondName) {
  struct Case {
    const char* name;
    const char* program;
    const char* args;
    int code;
    const char* line;
  } cases[] = {
      {"vs6.lck", "vs6", "", common::kExitBoardBusy, "remove it"},
      {"vs6.lck", "vsnews", "delete 1", common::kExitBoardBusy, "remove it"},
      {"vs6his.dat", "vsnews", "add --header New -", 74, "vs6his.dat"},
      {"vs6his.dat", "vs6his", "/D30", 5, "vs6his.dat"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " with " + c.program + " " + c.args);
    MakeBoard();
    const fs::path secret = RootOnlyFile("secret", std::string(200, 's'));
    fs::remove(B(c.name));
    fs::create_hard_link(secret, B(c.name));
    const auto r = Run(kRoot, c.program, c.args, "text\n");
    EXPECT_EQ(r.code, c.code) << r.out;
    EXPECT_NE(r.out.find(c.line), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("2 names"), std::string::npos) << r.out;
    EXPECT_EQ(support::ReadFile(secret), std::string(200, 's'));
  }
}

// A file with a second name at vs6.dat, vs6his.dat or config.dat that is not
// root's own in a board of root's: root does not read it, so nothing of it
// reaches the world-readable bulletins. Its owner's own runs read it as ever.
TEST_F(SecondNames, RootReadsNoBoardFileWithASecondNameOfAnotherOwner) {
  struct Case {
    const char* name;
    uid_t owner;  // of the linked file
    const char* program;
    const char* args;
  } cases[] = {
      {"vs6.dat", 0, "vs6", "--quiet /W"}, {"vs6.dat", kAlice, "vs6", "--quiet /W"},
      {"vs6.dat", 0, "vsnews", "list"},    {"config.dat", 0, "vs6", "--quiet /W"},
      {"vs6his.dat", 0, "vs6his", "/W"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " of uid " + std::to_string(c.owner) + " with " + c.program + " " + c.args);
    MakeBoard();
    // A file that is no board's: the records of a board elsewhere stand in
    // for a secret that parses.
    const std::string bytes = c.name == std::string("config.dat") ? support::ReadFile(B("config.dat"))
                              : c.name == std::string("vs6.dat")  ? support::NewsRecords(1, "SECRET ")
                                                                  : vstest::HistoryRecord(1, 1, 1995, "SECRET");
    const fs::path secret = RootOnlyFile("secret", bytes);
    ASSERT_EQ(chown(secret.c_str(), c.owner, c.owner == 0 ? 0 : kUsers), 0);
    fs::remove(B(c.name));
    fs::create_hard_link(secret, B(c.name));
    for (const char* out : {"NEWS.ANS", "NEWS.AVT", "NEWS.ASC", "NEWSHIS.ASC"}) fs::remove(B(out));
    const auto r = Run(kRoot, c.program, c.args);
    EXPECT_NE(r.code, 0) << r.out;
    EXPECT_NE(r.out.find("2 names"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("SECRET"), std::string::npos) << r.out;
    for (const char* out : {"NEWS.ASC", "NEWSHIS.ASC"}) {
      EXPECT_EQ(support::ReadFile(B(out)).find("SECRET"), std::string::npos) << out;
    }
  }
  // Alice's own run on her own doubly named vs6.dat is hers to make.
  MakeBoard();
  fs::create_hard_link(B("vs6.dat"), temp_.path() / "snapshot.dat");
  const auto own = Run(kAliceUser, "vs6", "--quiet /W");
  EXPECT_EQ(own.code, 0) << own.out;
  EXPECT_NE(support::ReadFile(B("NEWS.ASC")).find("Item 2"), std::string::npos);
}

}  // namespace
}  // namespace shared
