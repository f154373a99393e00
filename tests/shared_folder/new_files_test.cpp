// Files made anew in a shared board folder follow the folder, as a file made
// with open(O_CREAT, 0666) does: the folder's default ACL where it has one
// (the group may write them whatever the umask of whoever made them), the
// umask where it has none, the folder's group where it is setgid.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "shared_folder/shared_board.h"

namespace shared {
namespace {

using NewFiles = SharedBoard;

// The mode and the ACL of a file, as getfacl shows them.
std::string Acl(const fs::path& file) {
  const fs::path out = file.parent_path().parent_path() / "acl.txt";
  support::RunBash("getfacl --numeric --omit-header --absolute-names " + support::ShellQuote(file.string()) + " > " +
                   support::ShellQuote(out.string()) + " 2>&1");
  return support::ReadFile(out);
}

// Root's nightly job, umask 022, in a folder whose default ACL gives the group
// rw: the bulletins and the listings it makes are the group's to write, as a
// file touched there is, so that bob's next run (umask 022 too) can replace
// them.
TEST_F(NewFiles, NewFilesTakeTheFoldersDefaultAclWhateverTheUmask) {
  struct Case {
    const char* what;
    const char* defaults;  // setfacl -d -m, or none
  } cases[] = {
      {"a default ACL for the group", "g::rwX"},
      {"a default ACL with a named user", "u::rwX,g::rwX,u:2004:r,o::r"},
      {"no default ACL: the umask", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MakeBoard();
    if (c.defaults != nullptr) {
      ASSERT_EQ(
          support::RunBash("setfacl -d -m " + std::string(c.defaults) + " " + support::ShellQuote(board_.string())), 0);
    }
    const auto touched = RunCommand(kRoot, "touch touched", "", "umask 022; ");
    ASSERT_EQ(touched.code, 0) << touched.out;
    const std::string expected = Acl(B("touched"));
    const auto night = RunCommand(kRoot,
                                  "sh -c " + support::ShellQuote(ProgramFolder() + "/vs6 --quiet /W && " +
                                                                 ProgramFolder() + "/vs6his --quiet /D30 /W && " +
                                                                 ProgramFolder() + "/vsnews html --output news.html"),
                                  "", "umask 022; ");
    ASSERT_EQ(night.code, 0) << night.out;
    for (const char* made :
         {"NEWS.ANS", "NEWS.AVT", "NEWS.ASC", "NEWSHIS.ANS", "NEWSHIS.AVT", "NEWSHIS.ASC", "news.html"}) {
      SCOPED_TRACE(made);
      ASSERT_TRUE(fs::exists(B(made)));
      std::string acl = Acl(B(made));
      EXPECT_EQ(acl, expected);
      struct stat st {};
      ASSERT_EQ(stat(B(made).c_str(), &st), 0);
      EXPECT_EQ(st.st_gid, kBbs) << "the setgid folder's group";
    }
    if (c.defaults != nullptr) {
      // bob replaces what root made, with his own umask of 022.
      const auto bob = RunCommand(kBobUser,
                                  "sh -c " + support::ShellQuote(ProgramFolder() + "/vs6 --quiet /W && " +
                                                                 ProgramFolder() + "/vs6his --quiet /W"),
                                  "", "umask 022; ");
      EXPECT_EQ(bob.code, 0) << bob.out;
    }
  }
}

}  // namespace
}  // namespace shared
