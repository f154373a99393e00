// The /Dxx purge as a whole program: which records stay, byte for byte; the
// age and size lines; the scratch file; the lock; a full disk.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <ctime>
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
  struct stat st {};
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
  EXPECT_EQ(Names(), std::vector<std::string>{"vs6his.dat"}) << "the scratch file is gone";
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
      {"1996-03-01 12:00:00", 28, 2, 1996, 2},   {"2000-03-01 12:00:00", 28, 2, 2000, 2},
      {"1995-03-01 12:00:00", 28, 2, 1995, 1},   {"1995-05-01 12:00:00", 30, 4, 1995, 1},
      {"2000-01-01 12:00:00", 31, 12, 1999, 1},  {"2000-01-20 12:00:00", 15, 12, 1999, 36},
      {"2010-06-01 12:00:00", 1, 6, 2009, 365},  {"1995-03-05 12:00:00", 5, 3, 1994, 365},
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

// The scratch file is a hidden name of the purge's own: a temp.dat of the
// operator's, in any case and of any kind, is neither deleted nor written, nor
// written through when it is a link.
TEST_F(Vs6hisPurge, OperatorsTempDatSurvivesThePurgeByteForByte) {
  const std::string young = HistoryRecord(10, 3, 1995, "young");
  struct Case {
    const char* name;
    bool link;
  } cases[] = {{"TEMP.DAT", false}, {"temp.dat", false}, {"Temp.Dat", true}};
  for (const Case& c : cases) {
    fs::remove_all(dir());
    fs::create_directory(dir());
    Write("vs6his.dat", HistoryRecord(1, 1, 1995, "old") + young);
    Write("precious", std::string("the operator's notes\r\n\0\xff", 25));
    if (c.link) fs::create_symlink("precious", File(c.name));
    else Write(c.name, Read("precious"));
    const auto r = Run("vs6his", "/D30 /W", k15March1995);
    EXPECT_EQ(r.exitCode, 0) << c.name << r.out;
    EXPECT_EQ(Read("vs6his.dat"), young) << c.name;
    EXPECT_EQ(Read(c.name), Read("precious")) << c.name;
    EXPECT_EQ(fs::is_symlink(File(c.name)), c.link) << c.name;
    EXPECT_EQ(Read("precious"), std::string("the operator's notes\r\n\0\xff", 25));
    EXPECT_FALSE(fs::is_symlink(File("vs6his.dat")));
    std::vector<std::string> expected{"NEWSHIS.ANS", "NEWSHIS.ASC", "NEWSHIS.AVT", c.name, "precious", "vs6his.dat"};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(Names(), expected) << c.name;
  }
  // A folder called temp.dat is no obstacle either.
  fs::remove(File("temp.dat"));
  fs::create_directory(File("temp.dat"));
  Write("vs6his.dat", HistoryRecord(1, 1, 1995, "old") + young);
  EXPECT_EQ(Run("vs6his", "/D30", k15March1995).exitCode, 0);
  EXPECT_EQ(Read("vs6his.dat"), young);
  EXPECT_TRUE(fs::is_directory(File("temp.dat")));
}

// A purge killed at any moment leaves either the old history or the new one,
// whole, and at most a scratch file of the purge's own form, which the next
// purge removes. Nothing else of that folder is touched.
TEST_F(Vs6hisPurge, PurgeKilledAtRandomMomentsLeavesNothingTheNextPurgeDoesNotClean) {
  // Dated from the real clock (today, and 400 days ago), so that the program
  // runs as itself, with no wrapper between the kill and it.
  const std::time_t now = std::time(nullptr);
  const std::time_t then = now - 400 * 86400;
  std::tm today{}, old{};
  localtime_r(&now, &today);
  localtime_r(&then, &old);
  std::string history, kept;
  // Large enough (62 MB) that the rebuild takes a good part of the run.
  for (int i = 0; i < 800000; ++i) {
    const std::tm& d = i % 2 ? today : old;
    const std::string record = HistoryRecord(d.tm_mday, d.tm_mon + 1, d.tm_year + 1900, "n" + std::to_string(i));
    history += record;
    if (i % 2) kept += record;
  }
  const std::string vs6his = std::string(VS_BIN_DIR) + "/vs6his";
  // A scratch name lookalike that is not of the form (five characters) and a
  // folder of the form: neither is the purge's, so both stay.
  fs::create_directory(File(".vs6his.dat.Fold3r"));
  Write(".vs6his.dat.short", "not ours");
  int leftSeen = 0;
  unsigned seed = 12345;
  constexpr int kRounds = 10;
  for (int round = 0; round < kRounds; ++round) {
    Write("vs6his.dat", history);
    seed = seed * 1103515245u + 12345u;
    const int delayMs = static_cast<int>((seed >> 16) % 200);
    // Every other round waits for the scratch file to show before the kill,
    // so that some kills surely land while it is being written.
    const std::string moment =
        round % 2
            ? "sleep " + std::to_string(delayMs / 1000.0)
            : "for i in $(seq 20000); do ls -A | grep -v Fold3r | grep -q '^[.]vs6his[.]dat[.]......$' && break; done";
    const std::string script = "cd " + vstest::ShellQuote(dir().string()) + " && { " + vstest::ShellQuote(vs6his) +
                               " /D30 > /dev/null 2>&1 & pid=$!; " + moment +
                               "; kill -9 $pid 2>/dev/null; wait $pid; } 2>/dev/null; true";
    ASSERT_EQ(support::RunBash(script), 0);
    const std::string after = Read("vs6his.dat");
    EXPECT_TRUE(after == history || after == kept) << "round " << round << ": " << after.size() << " bytes";
    for (const std::string& name : Names())
      if (name.rfind(".vs6his.dat.", 0) == 0 && name.size() == 18 && !fs::is_directory(File(name))) ++leftSeen;
    const auto again = Run("vs6his", "/D30");
    ASSERT_EQ(again.exitCode, 0) << again.out.substr(0, 200);
    EXPECT_EQ(Read("vs6his.dat"), kept);
    EXPECT_EQ(Names(), (std::vector<std::string>{".vs6his.dat.Fold3r", ".vs6his.dat.short", "vs6his.dat"}))
        << "round " << round;
  }
  // Not a requirement of the program, but the test is only worth its time when
  // its kills land while the scratch file is being written: a quarter at least.
  RecordProperty("scratch_files_left_by_kills", leftSeen);
  EXPECT_GE(leftSeen * 4, kRounds) << "only " << leftSeen << " of " << kRounds
                                   << " kills landed while the scratch file existed";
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
  Write("vs6his.dat", HistoryRecord(1, 1, 1995, "a") + HistoryRecord(2, 1, 1995, "b") + HistoryRecord(3, 1, 1995, "c") +
                          young + "xyz");
  const auto r = Run("vs6his", "/D30", k15March1995);
  EXPECT_EQ(r.out, AgeLine(73) + AgeLine(72) + AgeLine(71) + AgeLine(5) + "Size : 4\n");
  EXPECT_EQ(Read("vs6his.dat"), young) << "the partial record is dropped";
}

TEST_F(Vs6hisPurge, MoreThanAThousandOldRecords) {
  std::string history, kept, ages;
  for (int i = 0; i < 2500; ++i) {
    const bool old = i % 5 != 4;
    const std::string rec =
        HistoryRecord(old ? 1 + i % 28 : 14, old ? 1 : 3, 1995, std::string("item ") + std::to_string(i));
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

// vs6his.dat is the programs' own name: a link there is never followed, not
// even the operator's own, so one planted by a group member cannot aim root's
// purge at another file.
TEST_F(Vs6hisPurge, ALinkAtTheHistoryIsRefusedAndItsTargetLeftAlone) {
  fs::create_directory(dir() / "data");
  const std::string history = HistoryRecord(1, 1, 1995, "old") + HistoryRecord(10, 3, 1995, "young");
  vstest::WriteFile(dir() / "data" / "real.dat", history);
  fs::create_symlink("data/real.dat", File("vs6his.dat"));
  const auto r = Run("vs6his", "/D30", k15March1995);
  EXPECT_NE(r.exitCode, 0);
  EXPECT_NE(r.out.find("symbolic link"), std::string::npos) << r.out;
  EXPECT_TRUE(fs::is_symlink(File("vs6his.dat")));
  EXPECT_EQ(vstest::ReadFile(dir() / "data" / "real.dat"), history);
}

TEST_F(Vs6hisPurge, FullDiskLeavesTheOldHistoryWhole) {
  // 200 kept records need 15,400 bytes of temp.dat; the program may write 8 KB.
  std::string history;
  for (int i = 0; i < 400; ++i)
    history +=
        HistoryRecord(i % 2 ? 10 : 1, i % 2 ? 3 : 1, 1995, std::string("record number ") + std::to_string(i), 'z');
  Write("vs6his.dat", history);
  RunOptions o = k15March1995;
  o.fileSizeLimitKb = 8;
  const auto r = Run("vs6his", "/D30 /W", o);
  EXPECT_NE(r.exitCode, 0);
  EXPECT_LT(r.exitCode, 128) << "a reported failure, not a killed process";
  EXPECT_NE(r.out.find("(vs6his.dat)"), std::string::npos) << r.out.substr(r.out.size() > 300 ? r.out.size() - 300 : 0);
  EXPECT_EQ(Read("vs6his.dat"), history);
  EXPECT_EQ(Names(), std::vector<std::string>{"vs6his.dat"}) << "no scratch file, no listing";
}

TEST_F(Vs6hisPurge, FullTmpfsLeavesTheOldHistoryWhole) {
  const fs::path small = base_ / "small";
  fs::create_directory(small);
  if (geteuid() != 0 || mount("tmpfs", small.c_str(), "tmpfs", 0, "size=64k") != 0)
    GTEST_SKIP() << "cannot mount a small tmpfs here";
  std::string history;
  for (int i = 0; i < 600; ++i)
    history += HistoryRecord(i % 3 ? 10 : 1, i % 3 ? 3 : 1, 1995, std::string("n") + std::to_string(i));
  vstest::WriteFile(small / "vs6his.dat", history);  // 46,200 bytes; 30,800 of them kept
  const std::string script = "cd " + vstest::ShellQuote(small.string()) + " && " +
                             vstest::ShellQuote(vstest::kFixedDate) + " '1995-03-15 12:00:00' " +
                             vstest::ShellQuote(std::string(VS_BIN_DIR) + "/vs6his") + " /D30 > /dev/null";
  const int status = std::system(("/bin/bash -c " + vstest::ShellQuote(script)).c_str());
  const std::string after = vstest::ReadFile(small / "vs6his.dat");
  const std::vector<std::string> left = support::SortedNames(small);
  umount(small.c_str());
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) != 0);
  EXPECT_EQ(after, history);
  EXPECT_EQ(left, std::vector<std::string>{"vs6his.dat"}) << "no scratch file";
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
    const std::string script = "cd " + vstest::ShellQuote(ro.string()) + " && " +
                               vstest::ShellQuote(vstest::kFixedDate) + " '1995-03-15 12:00:00' " +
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
  EXPECT_TRUE(common::AppendHistoryEntry(File("vs6his.dat").string(), saved).ok());
  purge.join();
  const std::string after = Read("vs6his.dat");
  ASSERT_EQ(after.size(), 100001u * 77);
  const auto bytes = saved.Encode();
  EXPECT_EQ(after.substr(after.size() - 77), std::string(bytes.begin(), bytes.end()));
}

}  // namespace
