// The /Dxx purge as a whole program: which records stay, byte for byte; the
// age and size lines; temp.dat; the lock; a full disk.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "common/history_file.h"
#include "history_records.h"
#include "program_runner.h"

namespace {

namespace fs = std::filesystem;
using vstest::HistoryRecord;
using vstest::RunOptions;

const RunOptions k15March1995 = RunOptions().Date("1995-03-15 12:00:00");

std::string AgeLine(long age) { return std::string("The # of days inbetween is = ") + std::to_string(age) + "\n"; }

ino_t Inode(const fs::path& p) {
  struct stat st{};
  return stat(p.c_str(), &st) == 0 ? st.st_ino : 0;
}

class Vs6hisPurge : public vstest::ProgramTest {};

TEST_F(Vs6hisPurge, KeepsTheYoungRecordsInOrderByteForByte) {
  // Fillers behind the event texts show whether a record passed untouched.
  const std::string r1 = HistoryRecord(1, 3, 1995, "fourteen days", '\x11');
  const std::string r2 = HistoryRecord(28, 2, 1995, "fifteen days", '\x22');
  const std::string r3 = HistoryRecord(15, 3, 1995, "today", '\x33');
  const std::string r4 = HistoryRecord(20, 3, 1995, "in five days", '\x44');
  const std::string r5 = HistoryRecord(31, 12, 1994, "", '\x55');
  Write("vs6his.dat", r1 + r2 + r3 + r4 + r5);
  const auto r = Run("vs6his", "/D14", k15March1995);
  EXPECT_EQ(r.exitCode, 0) << r.out;
  EXPECT_EQ(r.out, AgeLine(14) + AgeLine(15) + AgeLine(0) + AgeLine(-5) + AgeLine(74) + "Size : 5\n");
  EXPECT_EQ(Read("vs6his.dat"), r1 + r3 + r4);
  EXPECT_EQ(Names(), std::vector<std::string>{"vs6his.dat"}) << "temp.dat is gone";
}

TEST_F(Vs6hisPurge, AgeEqualToTheLimitStays) {
  const std::string record = HistoryRecord(1, 3, 1995, "x");
  struct Case {
    const char* args;
    bool kept;
  } cases[] = {{"/D14", true}, {"/D13", false}, {"/D10", false}, {"/D360", true}};
  for (const Case& c : cases) {
    Write("vs6his.dat", record);
    const auto r = Run("vs6his", c.args, k15March1995);
    EXPECT_EQ(r.exitCode, 0) << c.args;
    EXPECT_EQ(Read("vs6his.dat"), c.kept ? record : "") << c.args;
    EXPECT_EQ(r.Count("Size : 1\n"), c.kept ? 0 : 1) << c.args;
  }
}

TEST_F(Vs6hisPurge, AgesAcrossMonthEndsLeapDaysAndTheCentury) {
  struct Case {
    const char* today;
    unsigned day, month, year;
    long age;
  } cases[] = {
      {"1996-03-01 12:00:00", 28, 2, 1996, 2},  {"2000-03-01 12:00:00", 28, 2, 2000, 2},
      {"1995-03-01 12:00:00", 28, 2, 1995, 1},  {"1995-05-01 12:00:00", 30, 4, 1995, 1},
      {"2000-01-01 12:00:00", 31, 12, 1999, 1}, {"2000-01-20 12:00:00", 15, 12, 1999, 36},
      {"2010-06-01 12:00:00", 1, 6, 2009, 365}, {"1995-03-05 12:00:00", 5, 3, 1994, 365},
      {"2024-01-01 12:00:00", 1, 1, 1999, 9131},
  };
  for (const Case& c : cases) {
    Write("vs6his.dat", HistoryRecord(c.day, c.month, c.year, "x"));
    const auto r = Run("vs6his", "/D30", RunOptions().Date(c.today));
    EXPECT_EQ(r.exitCode, 0) << c.today;
    EXPECT_EQ(r.out.substr(0, AgeLine(c.age).size()), AgeLine(c.age)) << c.today << "\n" << r.out;
    // A record from 1999 seen in 2000 is purged only once it is old enough.
    EXPECT_EQ(Read("vs6his.dat").size(), c.age > 30 ? 0u : 77u) << c.today;
  }
}

TEST_F(Vs6hisPurge, NothingOldEnoughTouchesNoFile) {
  const std::string history = HistoryRecord(1, 3, 1995, "a") + HistoryRecord(10, 3, 1995, "b") + "partial";
  Write("vs6his.dat", history);
  // A folder in temp.dat's place: any attempt to create it would fail the run.
  fs::create_directory(File("temp.dat"));
  const ino_t before = Inode(File("vs6his.dat"));
  const auto r = Run("vs6his", "/D30", k15March1995);
  EXPECT_EQ(r.exitCode, 0) << r.out;
  EXPECT_EQ(r.out, AgeLine(14) + AgeLine(5)) << "no size line";
  EXPECT_EQ(Read("vs6his.dat"), history) << "even the partial record stays";
  EXPECT_EQ(Inode(File("vs6his.dat")), before);
}

TEST_F(Vs6hisPurge, TempDatThatCannotBeMadeStopsTheRunAndKeepsTheHistory) {
  const std::string history = HistoryRecord(1, 1, 1995, "old") + HistoryRecord(10, 3, 1995, "young");
  Write("vs6his.dat", history);
  fs::create_directory(File("temp.dat"));
  const auto r = Run("vs6his", "/D30 /W", k15March1995);
  EXPECT_NE(r.exitCode, 0);
  EXPECT_NE(r.out.find("temp.dat"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("ERROR!"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find(std::to_string(r.exitCode)), std::string::npos) << "the DOS error number is shown";
  EXPECT_EQ(Read("vs6his.dat"), history);
  EXPECT_FALSE(Exists("NEWSHIS.ASC")) << "the run stopped at the failure";
}

TEST_F(Vs6hisPurge, LeftoverTempDatIsReplacedNotWrittenThrough) {
  const std::string young = HistoryRecord(10, 3, 1995, "young");
  Write("vs6his.dat", HistoryRecord(1, 1, 1995, "old") + young);
  Write("precious", "not to be touched");
  fs::create_symlink("precious", File("temp.dat"));
  const auto r = Run("vs6his", "/D30", k15March1995);
  EXPECT_EQ(r.exitCode, 0) << r.out;
  EXPECT_EQ(Read("precious"), "not to be touched");
  EXPECT_FALSE(fs::is_symlink(File("vs6his.dat")));
  EXPECT_EQ(Read("vs6his.dat"), young);
  EXPECT_EQ(Names(), (std::vector<std::string>{"precious", "vs6his.dat"}));

  Write("TEMP.DAT", "left by a purge that was killed");  // found whatever its case
  Write("vs6his.dat", HistoryRecord(1, 1, 1995, "old") + young);
  EXPECT_EQ(Run("vs6his", "/D30", k15March1995).exitCode, 0);
  EXPECT_EQ(Read("vs6his.dat"), young);
  EXPECT_EQ(Names(), (std::vector<std::string>{"precious", "vs6his.dat"}));
}

TEST_F(Vs6hisPurge, StartedWithTheStandardStreamsClosed) {
  // The age lines must not land in whatever file the run opens first.
  const std::string young = HistoryRecord(10, 3, 1995, "young");
  Write("vs6his.dat", HistoryRecord(1, 1, 1995, "old") + young + HistoryRecord(11, 3, 1995, "also young"));
  EXPECT_EQ(RunWithoutStreams("vs6his", "/D30 /W", "1995-03-15 12:00:00"), 0);
  EXPECT_EQ(Read("vs6his.dat"), young + HistoryRecord(11, 3, 1995, "also young"));
  EXPECT_EQ(Read("NEWSHIS.ASC").substr(0, 26), "Vestamar History Processor");
}

TEST_F(Vs6hisPurge, AllOldEndsEmpty) {
  std::string history;
  for (int i = 1; i <= 3; ++i) history += HistoryRecord(static_cast<unsigned>(i), 1, 1995, "old");
  Write("vs6his.dat", history + "broken off");
  const auto r = Run("vs6his", "/D30", k15March1995);
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.Count("Size : 3\n"), 1) << r.out;
  EXPECT_TRUE(fs::is_regular_file(File("vs6his.dat")));
  EXPECT_EQ(fs::file_size(File("vs6his.dat")), 0u);
  EXPECT_EQ(Names(), std::vector<std::string>{"vs6his.dat"});
}

TEST_F(Vs6hisPurge, ThreeOldAndOneYoung) {
  const std::string young = HistoryRecord(10, 3, 1995, "young");
  Write("vs6his.dat", HistoryRecord(1, 1, 1995, "a") + HistoryRecord(2, 1, 1995, "b") +
                          HistoryRecord(3, 1, 1995, "c") + young + "xyz");
  const auto r = Run("vs6his", "/D30", k15March1995);
  EXPECT_EQ(r.out, AgeLine(73) + AgeLine(72) + AgeLine(71) + AgeLine(5) + "Size : 4\n");
  EXPECT_EQ(Read("vs6his.dat"), young) << "the partial record is dropped";
}

TEST_F(Vs6hisPurge, MoreThanAThousandOldRecords) {
  std::string history, kept, ages;
  for (int i = 0; i < 2500; ++i) {
    const bool old = i % 5 != 4;
    const std::string rec = HistoryRecord(old ? 1 + i % 28 : 14, old ? 1 : 3, 1995, std::string("item ") + std::to_string(i));
    history += rec;
    if (!old) kept += rec;
    ages += AgeLine(old ? 73 - i % 28 : 1);
  }
  Write("vs6his.dat", history);
  const auto r = Run("vs6his", "/D30", k15March1995);
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.out, ages + "Size : 2500\n") << "every age line, in file order, then the size";
  EXPECT_EQ(Read("vs6his.dat"), kept);  // 2000 purged, 500 kept in order
}

TEST_F(Vs6hisPurge, KeepsPermissionsOfTheHistoryFile) {
  Write("vs6his.dat", HistoryRecord(1, 1, 1995, "old") + HistoryRecord(10, 3, 1995, "young"));
  fs::permissions(File("vs6his.dat"), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  ASSERT_EQ(Run("vs6his", "/D30", k15March1995).exitCode, 0);
  EXPECT_EQ(fs::status(File("vs6his.dat")).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

TEST_F(Vs6hisPurge, ThroughASymlinkTheTargetIsReplaced) {
  fs::create_directory(dir() / "data");
  const std::string young = HistoryRecord(10, 3, 1995, "young");
  vstest::WriteFile(dir() / "data" / "real.dat", HistoryRecord(1, 1, 1995, "old") + young);
  fs::create_symlink("data/real.dat", File("vs6his.dat"));
  ASSERT_EQ(Run("vs6his", "/D30", k15March1995).exitCode, 0);
  EXPECT_TRUE(fs::is_symlink(File("vs6his.dat")));
  EXPECT_EQ(vstest::ReadFile(dir() / "data" / "real.dat"), young);
}

TEST_F(Vs6hisPurge, FullDiskLeavesTheOldHistoryWhole) {
  // 200 kept records need 15,400 bytes of temp.dat; the program may write 8 KB.
  std::string history;
  for (int i = 0; i < 400; ++i)
    history += HistoryRecord(i % 2 ? 10 : 1, i % 2 ? 3 : 1, 1995, std::string("record number ") + std::to_string(i), 'z');
  Write("vs6his.dat", history);
  RunOptions o = k15March1995;
  o.fileSizeLimitKb = 8;
  const auto r = Run("vs6his", "/D30 /W", o);
  EXPECT_NE(r.exitCode, 0);
  EXPECT_LT(r.exitCode, 128) << "a reported failure, not a killed process";
  EXPECT_NE(r.out.find("temp.dat"), std::string::npos) << r.out.substr(r.out.size() > 300 ? r.out.size() - 300 : 0);
  EXPECT_EQ(Read("vs6his.dat"), history);
  EXPECT_EQ(Names(), std::vector<std::string>{"vs6his.dat"}) << "no temp.dat, no listing";
}

TEST_F(Vs6hisPurge, FullTmpfsLeavesTheOldHistoryWhole) {
  const fs::path small = base_ / "small";
  fs::create_directory(small);
  if (geteuid() != 0 || mount("tmpfs", small.c_str(), "tmpfs", 0, "size=64k") != 0)
    GTEST_SKIP() << "cannot mount a small tmpfs here";
  std::string history;
  for (int i = 0; i < 600; ++i) history += HistoryRecord(i % 3 ? 10 : 1, i % 3 ? 3 : 1, 1995, std::string("n") + std::to_string(i));
  vstest::WriteFile(small / "vs6his.dat", history);  // 46,200 bytes; 30,800 of them kept
  const std::string script = "cd " + vstest::ShellQuote(small.string()) + " && " + support::FakeDate("1995-03-15 12:00:00") +
                             vstest::ShellQuote(std::string(VS_BIN_DIR) + "/vs6his") + " /D30 > /dev/null";
  const int status = std::system(("/bin/bash -c " + vstest::ShellQuote(script)).c_str());
  const std::string after = vstest::ReadFile(small / "vs6his.dat");
  const bool tempLeft = fs::exists(small / "temp.dat");
  umount(small.c_str());
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) != 0);
  EXPECT_EQ(after, history);
  EXPECT_FALSE(tempLeft);
}

// A history the run may only read (a read-only mount, or a board user without
// write access): with nothing old enough the purge changes nothing, so it shows
// the ages and ends normally; a purge that is needed fails and keeps the file.
TEST_F(Vs6hisPurge, ReadOnlyHistoryShowsTheAgesAndFailsOnlyWhenItMustPurge) {
  const fs::path ro = base_ / "ro";
  fs::create_directory(ro);
  if (geteuid() != 0 || mount("tmpfs", ro.c_str(), "tmpfs", 0, "size=64k") != 0)
    GTEST_SKIP() << "cannot mount a tmpfs here";
  const std::string history = HistoryRecord(1, 3, 1995, "young") + HistoryRecord(1, 1, 1995, "old");
  vstest::WriteFile(ro / "vs6his.dat", history);
  const bool readOnly = mount("tmpfs", ro.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, "size=64k") == 0;
  struct Case {
    const char* limit;
    bool purges;
  } cases[] = {{"/D100", false}, {"/D30", true}};
  struct Outcome {
    int status;
    std::string out;
  };
  std::vector<Outcome> outcomes;
  const fs::path out = base_ / "io" / "ro_out";
  for (const Case& c : cases) {
    const std::string script = "cd " + vstest::ShellQuote(ro.string()) + " && " + support::FakeDate("1995-03-15 12:00:00") +
                               vstest::ShellQuote(std::string(VS_BIN_DIR) + "/vs6his") + " " + c.limit + " > " +
                               vstest::ShellQuote(out.string()) + " 2>&1 < /dev/null";
    const int status = std::system(("/bin/bash -c " + vstest::ShellQuote(script)).c_str());
    outcomes.push_back({status, vstest::ReadFile(out)});
  }
  const std::string after = vstest::ReadFile(ro / "vs6his.dat");
  umount(ro.c_str());
  ASSERT_TRUE(readOnly) << "cannot make the tmpfs read-only";
  for (size_t i = 0; i < outcomes.size(); ++i) {
    const Case& c = cases[i];
    const Outcome& o = outcomes[i];
    ASSERT_TRUE(WIFEXITED(o.status)) << c.limit;
    EXPECT_TRUE(o.out.starts_with(AgeLine(14) + AgeLine(73))) << c.limit << ":\n" << o.out;
    if (c.purges) {
      EXPECT_NE(WEXITSTATUS(o.status), 0) << c.limit;
      EXPECT_LT(WEXITSTATUS(o.status), 128) << c.limit << ": a reported failure";
    } else {
      EXPECT_EQ(WEXITSTATUS(o.status), 0) << c.limit << ":\n" << o.out;
      EXPECT_EQ(o.out, AgeLine(14) + AgeLine(73)) << c.limit;
    }
  }
  EXPECT_EQ(after, history);
}

TEST_F(Vs6hisPurge, WaitsForTheLockAndHoldsItForTheWholePurge) {
  Write("vs6his.dat", HistoryRecord(1, 1, 1995, "old") + HistoryRecord(10, 3, 1995, "young"));
  auto lock = std::make_unique<common::HistoryLock>(File("vs6his.dat").string());
  const auto started = std::chrono::steady_clock::now();
  std::thread purge([&] { EXPECT_EQ(Run("vs6his", "/D30", k15March1995).exitCode, 0); });
  std::this_thread::sleep_for(std::chrono::milliseconds(400));
  EXPECT_EQ(fs::file_size(File("vs6his.dat")), 154u) << "nothing purged while the editor holds the lock";
  lock.reset();
  purge.join();
  EXPECT_GE(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(400));
  EXPECT_EQ(Read("vs6his.dat"), HistoryRecord(10, 3, 1995, "young"));
}

TEST_F(Vs6hisPurge, AnAppendDuringThePurgeIsNotLost) {
  // A long history, so that the purge is still running when the editor saves.
  std::string history;
  for (int i = 0; i < 200000; ++i) history += HistoryRecord(i % 2 ? 10 : 1, i % 2 ? 3 : 1, 1995, "n");
  Write("vs6his.dat", history);
  common::HistoryEntry saved;
  saved.Day = 15;
  saved.Month = 3;
  saved.Year = 1995;
  saved.Event.Set("saved while purging");
  std::thread purge([&] { EXPECT_EQ(Run("vs6his", "/D30", k15March1995).exitCode, 0); });
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  EXPECT_EQ(common::AppendHistoryEntry(File("vs6his.dat").string(), saved), "");
  purge.join();
  const std::string after = Read("vs6his.dat");
  ASSERT_EQ(after.size(), 100001u * 77);
  const auto bytes = saved.Encode();
  EXPECT_EQ(after.substr(after.size() - 77), std::string(bytes.begin(), bytes.end()));
}

}  // namespace
