// The history file: appends behind the last whole record, and the lock that lets
// an append and a purge in another process run at the same time without losing
// a record.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <set>
#include <thread>

#include "common/history_file.h"
#include "platform/dos_errors.h"
#include "raw_bytes.h"
#include "support/file_bytes.h"
#include "support/open_descriptors.h"

namespace common {

void PrintTo(const HistoryEntry& e, std::ostream* os) {
  *os << e.Day << "/" << e.Month << "/" << e.Year << " \"" << e.Event.str() << "\"";
}

namespace {

using common_test::PatternBytes;
using common_test::ReadBytes;
using common_test::TempDir;
using common_test::WriteBytes;

HistoryEntry Entry(const std::string& event, uint16_t day = 5) {
  HistoryEntry e;
  e.Day = day;
  e.Month = 6;
  e.Year = 2024;
  e.Event = event;
  return e;
}

std::vector<HistoryEntry> ReadEntries(const std::string& path) {
  return support::DecodeRecords<HistoryEntry>(ReadBytes(path));
}

TEST(AppendHistoryEntry, CreatesTheFileAndAppendsInOrder) {
  TempDir dir;
  const std::string file = dir / "vs6his.dat";
  EXPECT_EQ(HistoryRecordCount(file), 0u);
  for (const char* event : {"one", "two", "three"}) ASSERT_TRUE(AppendHistoryEntry(file, Entry(event)).ok());
  EXPECT_EQ(HistoryRecordCount(file), 3u);
  EXPECT_EQ(ReadEntries(file), (std::vector<HistoryEntry>{Entry("one"), Entry("two"), Entry("three")}));
  EXPECT_EQ(std::filesystem::file_size(file), 3 * HistoryEntry::kSize);
}

TEST(AppendHistoryEntry, WritesJustBehindTheLastWholeRecord) {
  TempDir dir;
  const std::string file = dir / "vs6his.dat";
  auto bytes = PatternBytes(2 * HistoryEntry::kSize + 30, 4);
  WriteBytes(file, bytes);
  EXPECT_EQ(HistoryRecordCount(file), 2u);

  ASSERT_TRUE(AppendHistoryEntry(file, Entry("third")).ok());
  const auto after = ReadBytes(file);
  ASSERT_EQ(after.size(), 3 * HistoryEntry::kSize);
  EXPECT_TRUE(std::equal(after.begin(), after.begin() + 2 * HistoryEntry::kSize, bytes.begin()));
  EXPECT_EQ(HistoryEntry::Decode(after.data() + 2 * HistoryEntry::kSize), Entry("third"));
}

TEST(AppendHistoryEntry, FindsAnUpperCaseNameOnDisk) {
  TempDir dir;
  WriteBytes(dir / "VS6HIS.DAT", PatternBytes(HistoryEntry::kSize, 1));
  ASSERT_TRUE(AppendHistoryEntry(dir / "vs6his.dat", Entry("x")).ok());
  EXPECT_EQ(dir.Names(), std::vector<std::string>{"VS6HIS.DAT"});
  EXPECT_EQ(HistoryRecordCount(dir / "vs6his.dat"), 2u);
}

TEST(AppendHistoryEntry, FailureNamesTheFile) {
  TempDir dir;
  const std::string file = dir / "missing-folder/vs6his.dat";
  const platform::FileResult result = AppendHistoryEntry(file, Entry("x"));
  EXPECT_NE(result.dosError(), 0);
  const std::string error = result.message();
  EXPECT_NE(error.find(file), std::string::npos) << error;
  EXPECT_EQ(error.find('\n'), std::string::npos);
}

TEST(HistoryLock, EveryWayThroughLetsGoOfItsDescriptors) {
  TempDir dir;
  const std::string file = dir / "vs6his.dat";
  std::filesystem::create_directory(dir / "folder");
  struct Case {
    const char* what;
    std::function<void()> run;
  };
  const Case cases[] = {
      {"an append", [&] { ASSERT_TRUE(AppendHistoryEntry(file, Entry("x")).ok()); }},
      {"an append refused: a folder", [&] { EXPECT_FALSE(AppendHistoryEntry(dir / "folder", Entry("x")).ok()); }},
      {"a new history", [&] { ASSERT_TRUE(CreateEmptyHistory(file).ok()); }},
      {"a lock held and let go", [&] { const HistoryLock lock(file); }},
  };
  for (const Case& c : cases) {
    const size_t before = support::OpenDescriptors();
    c.run();
    EXPECT_EQ(support::OpenDescriptors(), before) << c.what;
  }
}

TEST(CreateEmptyHistory, EmptiesOrCreates) {
  TempDir dir;
  const std::string file = dir / "vs6his.dat";
  ASSERT_TRUE(CreateEmptyHistory(file).ok());
  EXPECT_TRUE(std::filesystem::exists(file));
  EXPECT_EQ(std::filesystem::file_size(file), 0u);
  WriteBytes(file, PatternBytes(5 * HistoryEntry::kSize, 2));
  ASSERT_TRUE(CreateEmptyHistory(file).ok());
  EXPECT_EQ(std::filesystem::file_size(file), 0u);
  EXPECT_EQ(HistoryRecordCount(file), 0u);
}

// What a purge does: under the lock, copy the records it keeps to temp.dat and
// rename that over the history file; the lock goes only after the rename.
void PurgeKeepingAll(const std::string& file, const std::string& temp) {
  HistoryLock lock(file);
  std::vector<uint8_t> bytes;
  uint8_t buffer[4096];
  ssize_t n;
  lseek(lock.fd(), 0, SEEK_SET);
  while ((n = read(lock.fd(), buffer, sizeof buffer)) > 0) bytes.insert(bytes.end(), buffer, buffer + n);
  bytes.resize(bytes.size() / HistoryEntry::kSize * HistoryEntry::kSize);
  WriteBytes(temp, bytes);
  ASSERT_EQ(std::rename(temp.c_str(), file.c_str()), 0);
}

// True once the process waits for a flock (a "->" line of /proc/locks).
bool WaitsForALock(pid_t pid) {
  std::ifstream locks("/proc/locks");
  std::string line;
  std::string needle(1, ' ');
  needle.append(std::to_string(pid));
  needle.push_back(' ');
  while (std::getline(locks, line))
    if (line.find("->") != std::string::npos && line.find(needle) != std::string::npos) return true;
  return false;
}

// An append that opened the file just before a purge replaced it must end up in
// the new file, not in the orphaned old one.
TEST(HistoryLock, AppendWaitingDuringAPurgeLandsInTheReplacedFile) {
  TempDir dir;
  const std::string file = dir / "vs6his.dat";
  const std::string temp = dir / "temp.dat";
  ASSERT_TRUE(AppendHistoryEntry(file, Entry("kept")).ok());

  pid_t child;
  {
    HistoryLock purge(file);
    child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) _exit(AppendHistoryEntry(file, Entry("appended")).ok() ? 0 : 1);

    // Wait until the child is blocked on the lock of the file as it is now.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!WaitsForALock(child) && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    ASSERT_TRUE(WaitsForALock(child)) << "the appender never waited for the lock";

    WriteBytes(temp, ReadBytes(file));
    ASSERT_EQ(std::rename(temp.c_str(), file.c_str()), 0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(ReadEntries(file), (std::vector<HistoryEntry>{Entry("kept"), Entry("appended")}));
}

// Many appends in one process while another purges over and over: every append
// must be in the file at the end, once.
TEST(HistoryLock, AppendsRacingRepeatedPurgesLoseNothing) {
  TempDir dir;
  const std::string file = dir / "vs6his.dat";
  const std::string temp = dir / "temp.dat";
  ASSERT_TRUE(CreateEmptyHistory(file).ok());
  constexpr int kAppends = 150;

  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    for (int i = 0; i < kAppends; ++i)
      if (!AppendHistoryEntry(file, Entry("event " + std::to_string(i))).ok()) _exit(1);
    _exit(0);
  }
  int status = 0;
  int purges = 0;
  while (waitpid(child, &status, WNOHANG) == 0) {
    PurgeKeepingAll(file, temp);
    ++purges;
  }
  ASSERT_TRUE(WIFEXITED(status));
  ASSERT_EQ(WEXITSTATUS(status), 0);

  const auto entries = ReadEntries(file);
  std::set<std::string> events;
  for (const auto& e : entries) events.insert(e.Event.str());
  EXPECT_EQ(entries.size(), static_cast<size_t>(kAppends)) << "after " << purges << " purges";
  EXPECT_EQ(events.size(), static_cast<size_t>(kAppends));
  EXPECT_FALSE(std::filesystem::exists(temp));
}

}  // namespace
}  // namespace common
