// The bulletin names of config.dat, which any member of the board's group may
// change (the setup screen takes any 12 characters), against root's nightly
// vs6 /W: a name never sends the write out of the board's folder or onto one
// of the board's own files. The one way out, for a board run by one operator:
// a config.dat that nobody but its owner may change, and that owner the user
// running vs6 or the folder's owner.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "shared_folder/shared_board.h"
#include "support/message_body.h"

namespace shared {
namespace {

class BoardNames : public SharedBoard {
 protected:
  // config.dat with the ASCII bulletin named `name`, as bob may write it.
  void AsciiNamed(const std::string& name, mode_t mode = 0660) {
    config_.AsciiFileName = name;
    WriteConfig(mode);
  }
  // Every bulletin of the board as it stands.
  std::string Bulletins() const {
    std::string all;
    for (const char* b : {"NEWS.ANS", "NEWS.AVT", "NEWS.ASC"}) all += support::ReadFile(B(b)) + "|";
    return all;
  }
};

// A name outside the folder: absolute, a ".." that climbs out, a folder on
// the way that is a member's link, a link in a member's own folder. Root's
// vs6 /W writes nothing, says why in one line naming the setting, and ends
// with DOS error 5; the file the name points at stays as it was.
TEST_F(BoardNames, ANameFromConfigNeverSendsRootsWriteOutOfTheFolder) {
  // A root-only file whose absolute name fits the 12 characters of the field.
  std::string shortName = "/tmp/vXXXXXX";
  const int fd = mkstemp(shortName.data());
  ASSERT_GE(fd, 0);
  close(fd);
  struct Removed {
    std::string path;
    ~Removed() { unlink(path.c_str()); }
  } removeLater{shortName};
  support::WriteFile(shortName, "root's own bytes\n");
  chmod(shortName.c_str(), 0600);

  const fs::path rootFolder = temp_.path() / "rootdir";
  fs::create_directory(rootFolder);
  chmod(rootFolder.c_str(), 0700);
  struct Case {
    const char* what;
    std::string name;
    fs::path victim;
    const char* reason;
  } cases[] = {
      {"an absolute name", shortName, shortName, "outside the board's folder"},
      {"a .. that climbs out", "../secret", temp_.path() / "secret", "outside the board's folder"},
      {"a DOS drive", "C:\\SECRET", temp_.path() / "secret", "a DOS drive"},
      {"backslashes that climb out", "..\\secret", temp_.path() / "secret", "outside the board's folder"},
      {"a member's link as a folder on the way", "sub/NEWS.ASC", rootFolder / "NEWS.ASC", "uid 2003"},
      {"a link in a member's own folder", "m/NEWS.ASC", temp_.path() / "secret", "uid 2003"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MakeBoard();
    support::WriteFile(temp_.path() / "secret", "root's own bytes\n");
    chmod((temp_.path() / "secret").c_str(), 0600);
    support::WriteFile(rootFolder / "NEWS.ASC", "root's own bytes\n");
    chmod((rootFolder / "NEWS.ASC").c_str(), 0600);
    Link("sub", rootFolder, kMallory);
    fs::create_directory(B("m"));
    Give(B("m"), kMallory, kBbs, 0775);
    Link("m/NEWS.ASC", temp_.path() / "secret", kMallory);
    AsciiNamed(c.name);
    const auto r = Run(kRoot, "vs6", "--quiet /W");
    EXPECT_EQ(r.code, 5) << r.out;
    EXPECT_NE(r.out.find("ASCII file name"), std::string::npos) << r.out;
    EXPECT_NE(support::MessageBody(r.out).find(c.reason), std::string::npos) << r.out;
    EXPECT_EQ(support::ReadFile(c.victim), "root's own bytes\n");
    EXPECT_EQ(Bulletins(), "|||") << "no bulletin was written";
  }
}

// The one way out: a config.dat that nobody but its owner may change, owned
// by the user running vs6 or by the folder's owner; then a name outside the
// folder is followed. A config.dat the group may write, one of another owner
// or one with a second name is no way out, and the refusal says what would be.
TEST_F(BoardNames, ANameOutsideIsFollowedOnlyForAConfigOnlyItsOwnerMayChange) {
  struct Case {
    const char* what;
    mode_t mode;
    uid_t owner;
    const User* runner;
    bool secondName;
    bool followed;
  } cases[] = {
      {"the sysop's own run, config.dat 644", 0644, kAlice, &kAliceUser, false, true},
      {"root's run, config.dat the folder owner's, 640", 0640, kAlice, &kRoot, false, true},
      {"bob's run, config.dat the folder owner's", 0644, kAlice, &kBobUser, false, true},
      {"the group may write config.dat", 0664, kAlice, &kAliceUser, false, false},
      {"config.dat is mallory's", 0644, kMallory, &kRoot, false, false},
      {"config.dat has a second name", 0644, kAlice, &kAliceUser, true, false},
  };
  const fs::path outside = temp_.path() / "display";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MakeBoard();
    fs::remove_all(outside);
    fs::create_directory(outside);
    chmod(outside.c_str(), 0777);
    AsciiNamed("../display/x", c.mode);
    ASSERT_EQ(chown(B("config.dat").c_str(), c.owner, kBbs), 0);
    if (c.secondName) fs::create_hard_link(B("config.dat"), temp_.path() / "config.copy");
    const auto r = Run(*c.runner, "vs6", "--quiet /W");
    if (c.followed) {
      EXPECT_EQ(r.code, 0) << r.out;
      EXPECT_NE(support::ReadFile(outside / "x").find("Item 2"), std::string::npos);
    } else {
      EXPECT_EQ(r.code, 5) << r.out;
      EXPECT_FALSE(fs::exists(outside / "x"));
      EXPECT_NE(r.out.find("may be changed by nobody but its owner"), std::string::npos) << r.out;
      EXPECT_NE(r.out.find("a link in the folder made by the folder's owner"), std::string::npos) << r.out;
    }
    fs::remove(temp_.path() / "config.copy");
  }
}

// A bulletin named as one of the board's own files, in any case and by any
// path or link that leads there, as the run's /L database or as another
// bulletin: root's vs6 /W writes nothing over it, and the table lists as it
// did.
TEST_F(BoardNames, ABulletinNeverTakesTheNameOfOneOfTheBoardsOwnFiles) {
  struct Case {
    std::string name;
    const char* args;
    const char* file;  // that must stay as it was
  } cases[] = {
      {"vs6.dat", "--quiet /W", "vs6.dat"},       {"VS6.DAT", "--quiet /W", "vs6.dat"},
      {"./vs6.dat", "--quiet /W", "vs6.dat"},     {"s/../vs6.dat", "--quiet /W", "vs6.dat"},
      {"here/VS6.DAT", "--quiet /W", "vs6.dat"},  {"config.dat", "--quiet /W", "config.dat"},
      {"vs6his.dat", "--quiet /W", "vs6his.dat"}, {"Vs6.Hlp", "--quiet /W", "vs6.hlp"},
      {"vs6.lck", "--quiet /W", nullptr},         {"temp.dat", "--quiet /W", nullptr},
      {"newshis.ans", "--quiet /W", nullptr},     {"vs5.dat", "--quiet /W", nullptr},
      {"news.ans", "--quiet /W", "NEWS.ANS"},     {"OLD.DAT", "/Lold.dat --quiet /W", "old.dat"},
      {"vs6.dat.bak", "--quiet /W", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name + " with " + c.args);
    MakeBoard();
    fs::create_directory(B("s"));
    Give(B("s"), kAlice, kBbs, 02775);
    Link("here", ".", kAlice);
    BoardFile("old.dat", support::NewsRecords(1, "Old "));
    BoardFile("NEWS.ANS", "the ANSI bulletin");
    const std::string before = c.file ? support::ReadFile(B(c.file)) : std::string();
    AsciiNamed(c.name);
    const std::string config = support::ReadFile(B("config.dat"));
    const auto r = Run(kRoot, "vs6", c.args);
    EXPECT_EQ(r.code, 5) << r.out;
    EXPECT_NE(r.out.find("ASCII file name"), std::string::npos) << r.out;
    if (c.file != nullptr) {
      EXPECT_TRUE(support::ReadFile(B(c.file)) == (std::string(c.file) == "config.dat" ? config : before))
          << c.file << " was written over";
    }
    EXPECT_EQ(support::ReadFile(B("NEWS.ANS")), "the ANSI bulletin") << "no bulletin was written";
    const auto list = Run(kBobUser, "vsnews", "list");
    EXPECT_EQ(list.code, 0) << list.out;
    EXPECT_NE(list.out.find("Item 2"), std::string::npos) << list.out;
  }
  // A name of its own is written, backslashes as folders.
  MakeBoard();
  fs::create_directory(B("t"));
  Give(B("t"), kAlice, kBbs, 02775);
  AsciiNamed("t\\NEWS.ASC");
  const auto r = Run(kRoot, "vs6", "--quiet /W");
  EXPECT_EQ(r.code, 0) << r.out;
  EXPECT_NE(support::ReadFile(B("t/NEWS.ASC")).find("Item 2"), std::string::npos);
}

}  // namespace
}  // namespace shared
