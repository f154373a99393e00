// The names that settings give for the files a board writes: what is taken
// and where it goes, and what is refused, with the setting named.
#include "common/board_names.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/file_bytes.h"
#include "support/temp_dir.h"

namespace {

// Each test runs in a fresh temporary folder with four small files and a subfolder, and puts one
// candidate name to CheckSettingName as the ASCII file setting. Check adds the two sibling
// settings, the news database of the run and config.dat, so that a case varies only the value and,
// where it matters, the database. What comes back is either a path to write to or a refusal, told
// apart by ok(). The mode of config.dat is an input too: SetUp leaves it writable by the group,
// which keeps outside names refused until a test tightens it.
class BoardNamesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* f : {"vs6.dat", "config.dat", "vs6.hlp", "old.dat"}) support::WriteFile(f, "x");
    std::filesystem::create_directory("text");
    // Set with chmod because the mode of a newly written file depends on the umask; the group's
    // write bit must really be there for the refusals of outside names below.
    chmod("config.dat", 0664);
  }
  common::SettingName Check(const std::string& value, const std::string& newsFile = "vs6.dat") const {
    const std::vector<common::NamedSetting> others = {{"ANSI file name", "NEWS.ANS"}, {"AVATAR file name", "NEWS.AVT"}};
    return common::CheckSettingName({"ASCII file name", value}, others, newsFile, "config.dat");
  }
  // The order matters: here_ is built from temp_.path(), and both are built before SetUp runs, so
  // the relative names it uses land in the temporary folder.
  support::TempDir temp_{"vs_names"};
  support::CurrentDir here_{temp_.path()};
};

// Paths are tidied before they are compared: "text\..\BULL.ASC" becomes "text/../BULL.ASC" and
// then "BULL.ASC". A colon means a drive only after a single letter, so "news:asc" passes where
// "C:NEWS.ASC" does not, and a board file's name with ".txt" after it is a name of its own.
TEST_F(BoardNamesTest, ANameInsideTheFolderIsTakenWithBackslashesAsFolders) {
  struct Case {
    const char* value;
    const char* path;
  } cases[] = {
      {"NEWS.ASC", "NEWS.ASC"},
      {"text\\NEWS.ASC", "text/NEWS.ASC"},
      {"./text//NEWS.ASC", "text/NEWS.ASC"},
      {"text\\..\\BULL.ASC", "BULL.ASC"},
      {"news:asc", "news:asc"},
      {"vs6.dat.txt", "vs6.dat.txt"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    const common::SettingName n = Check(c.value);
    EXPECT_TRUE(n.ok()) << n.refusal;
    EXPECT_EQ(n.path, c.path);
  }
}

// Most of the board's own files named here do not exist in the folder, so the refusal has to come
// from the name, compared without regard to case, and not from finding a file.
TEST_F(BoardNamesTest, WhatIsRefusedAndWhy) {
  struct Case {
    const char* value;
    // The database of this run. With "old.dat" here, "Vs6.Dat" is still refused as the news items,
    // while "OLD.DAT" is refused because this run uses it.
    const char* newsFile;
    const char* why;
  } cases[] = {
      {"/etc/profile", "vs6.dat", "names a file outside the board's folder"},
      {"\\etc\\crontab", "vs6.dat", "names a file outside the board's folder"},
      {"../NEWS.ASC", "vs6.dat", "names a file outside the board's folder"},
      {"text/../../x", "vs6.dat", "names a file outside the board's folder"},
      {"C:NEWS.ASC", "vs6.dat", "names a DOS drive"},
      {"c:\\bbs\\news.asc", "vs6.dat", "names a DOS drive"},
      {".", "vs6.dat", "names the board's folder itself"},
      {"text\\..", "vs6.dat", "names the board's folder itself"},
      {"vs6.dat", "vs6.dat", "is the news items, one of the board's own files"},
      {"Vs6.Dat", "old.dat", "is the news items"},
      {"./VS6.DAT", "vs6.dat", "is the news items"},
      {"text/../vs6.dat", "vs6.dat", "is the news items"},
      {"CONFIG.DAT", "vs6.dat", "is the editor's settings"},
      {"vs6his.dat", "vs6.dat", "is the history"},
      {"vs6.hlp", "vs6.dat", "is the editor's help"},
      {"vs6.lck", "vs6.dat", "is the board lock"},
      {"TEMP.DAT", "vs6.dat", "is the purge's scratch file"},
      {"NewsHis.Avt", "vs6.dat", "is the AVATAR history listing"},
      {"vestamar.toml", "vs6.dat", "is the board's settings"},
      {"VSNEWS-CALLS.DAT", "vs6.dat", "is the door's records of the callers' last calls"},
      {"vs6-unsaved.txt", "vs6.dat", "is the text kept over a hang-up"},
      {"vs6.dat.bak3", "vs6.dat", "is a copy or temporary of the programs' own"},
      {"OLD.DAT", "old.dat", "is the news database of this run"},
      {"news.ans", "vs6.dat", "is the ANSI file name too"},
      {"text\\..\\NEWS.AVT", "vs6.dat", "is the AVATAR file name too"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    const common::SettingName n = Check(c.value, c.newsFile);
    ASSERT_FALSE(n.ok());
    EXPECT_EQ(n.refusal.find("ASCII file name \""), 0u) << n.refusal;
    EXPECT_NE(n.refusal.find(c.why), std::string::npos) << n.refusal;
    EXPECT_EQ(n.brief.find("ASCII file name"), 0u) << n.brief;
    EXPECT_LE(n.brief.size(), 80u) << n.brief;
  }
}

// The way out: a settings file that nobody but its owner (this user here) may
// change lets a name outside the folder through; a drive never.
TEST_F(BoardNamesTest, ASettingsFileOnlyItsOwnerMayChangeLetsANameOutsideThrough) {
  chmod("config.dat", 0644);
  EXPECT_TRUE(Check("/srv/display/NEWS.ASC").ok());
  const common::SettingName up = Check("..\\NEWS.ASC");
  EXPECT_TRUE(up.ok()) << up.refusal;
  // A leading ".." has no folder before it to cancel, so it stays in the path while the backslash
  // still turns into a slash.
  EXPECT_EQ(up.path, "../NEWS.ASC");
  EXPECT_FALSE(Check("C:NEWS.ASC").ok());
  EXPECT_FALSE(Check("vs6.dat").ok()) << "the board's own files stay refused";
  // 0646 adds the write bit for others (6 = 4 + 2) and leaves the group without one, so this
  // refusal rests on that bit alone.
  chmod("config.dat", 0646);
  EXPECT_FALSE(Check("/srv/display/NEWS.ASC").ok()) << "the others may write it";
  chmod("config.dat", 0644);
  // The mode is back at 0644, so only the link count, now 2, can cause the refusal.
  std::filesystem::create_hard_link("config.dat", "second");
  EXPECT_FALSE(Check("/srv/display/NEWS.ASC").ok()) << "a second name";
}

// A name that leads to one of the board's own files through a link is the
// same as naming it.
TEST_F(BoardNamesTest, ALinkToTheFolderLeadsToItsOwnFilesToo) {
  std::filesystem::create_directory_symlink(".", "here");
  EXPECT_NE(Check("here/vs6.dat").refusal.find("is the news items"), std::string::npos);
  // No vs6.lck exists here, so comparing existing files cannot catch it; the folder has to be
  // followed through the link and the last name then compared without case.
  EXPECT_NE(Check("here/VS6.LCK").refusal.find("is the board lock"), std::string::npos);
  std::filesystem::create_symlink("vs6.dat", "alias");
  EXPECT_NE(Check("alias").refusal.find("is the news items"), std::string::npos);
  // The link by itself is no reason to refuse: it leads back into the board's folder, and BULL.ASC
  // is none of its own files.
  EXPECT_TRUE(Check("here/BULL.ASC").ok());
}

}  // namespace
