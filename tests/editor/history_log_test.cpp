// The history file as the editor keeps it: opened (created) at start-up, one
// record appended per save behind the last whole record, under the lock that a
// purge from another process holds, so neither loses the other's work.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "common/history_file.h"
#include "editor/history_log.h"
#include "item_test_support.h"
#include "platform/files.h"
#include "support/file_bytes.h"

namespace editor::testing {
namespace {

common::HistoryEntry Entry(int day, const std::string& event) {
  common::HistoryEntry e;
  e.Day = static_cast<uint16_t>(day);
  e.Month = 4;
  e.Year = 2024;
  e.Event.Set(event);
  return e;
}

void WriteEntries(const std::string& name, const std::vector<common::HistoryEntry>& entries, size_t extraBytes = 0) {
  std::string bytes;
  for (const auto& e : entries) bytes += support::Bytes(e.Encode());
  bytes.append(extraBytes, '\x55');
  std::FILE* f = std::fopen(name.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
}

class HistoryLogTest : public ItemFlowTest {};

TEST_F(HistoryLogTest, StartUpOpensOrCreatesTheFileOnlyWhenTheOptionIsOn) {
  struct Case {
    const char* what;
    uint8_t on;
    std::optional<size_t> records;  // records in the file before; none: no file
    std::optional<uint64_t> sizeAfter;
  };
  const std::vector<Case> cases = {
      {"on, no file: created empty", 1, std::nullopt, 0},
      {"on, empty file", 1, 0, 0},
      {"on, two records stay", 1, 2, 154},
      {"off, no file: none made", 0, std::nullopt, std::nullopt},
      {"off, records stay", 0, 1, 77},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Fresh();
    std::filesystem::remove("vs6his.dat");
    if (c.records) WriteEntries("vs6his.dat", std::vector<common::HistoryEntry>(*c.records, Entry(1, "old")));
    state.Config.HistoryOn = c.on;
    OpenHistoryAtStartup(state);
    EXPECT_EQ(platform::FileSize("vs6his.dat"), c.sizeAfter);
    EXPECT_EQ(state.HistoryOpen, c.on == 1);
  }
}

TEST_F(HistoryLogTest, AppendGoesBehindTheLastWholeRecord) {
  WriteEntries("vs6his.dat", {Entry(1, "first"), Entry(2, "second")}, 30);
  ASSERT_TRUE(AppendHistory(state, Entry(3, "third")));
  EXPECT_EQ(platform::FileSize("vs6his.dat"), 3u * 77);
  const auto entries = ReadHistory();
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[0], Entry(1, "first"));
  EXPECT_EQ(entries[1], Entry(2, "second"));
  EXPECT_EQ(entries[2], Entry(3, "third"));
}

TEST_F(HistoryLogTest, AFileCopiedFromDosInUpperCaseIsTheOneAppendedTo) {
  WriteEntries("VS6HIS.DAT", {Entry(1, "from DOS")});
  ASSERT_TRUE(AppendHistory(state, Entry(2, "from Unix")));
  EXPECT_FALSE(std::filesystem::exists("vs6his.dat"));
  const auto entries = ReadHistory("VS6HIS.DAT");
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[1].Event.str(), "from Unix");
}

TEST_F(HistoryLogTest, SwitchingOffUnderTheCaseOfADosName) {
  WriteEntries("VS6HIS.DAT", {});
  state.Config.HistoryOn = 1;
  SwitchHistoryOff(state);
  EXPECT_FALSE(std::filesystem::exists("VS6HIS.DAT"));
  EXPECT_EQ(state.Config.HistoryOn, 0);
  EXPECT_FALSE(state.HistoryOpen);
}

// A purge from an event script holds the lock while it rebuilds the file; an
// append made meanwhile waits and then lands in the rebuilt file.
TEST_F(HistoryLogTest, AnAppendDuringAPurgeLosesNothing) {
  struct Style {
    const char* what;
    bool renameOver;  // the new file renamed over the old one, or copied back into it
  };
  for (const Style style : {Style{"rename over", true}, Style{"copy back", false}}) {
    SCOPED_TRACE(style.what);
    std::filesystem::remove("vs6his.dat");
    WriteEntries("vs6his.dat", {Entry(1, "old"), Entry(2, "kept"), Entry(3, "kept too")});
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // The purge: drop the first record, under the lock.
      int rc = 0;
      {
        common::HistoryLock lock("vs6his.dat");
        (void)!write(ready[1], "x", 1);
        usleep(200 * 1000);
        const auto bytes = platform::ReadWholeFile("vs6his.dat");
        // An append that did not wait would show here as a fourth record.
        if (!bytes || bytes->size() != 3 * 77) _exit(3);
        const std::string rest(bytes->begin() + 77, bytes->end());
        if (style.renameOver) {
          std::FILE* f = std::fopen("temp.dat", "wb");
          std::fwrite(rest.data(), 1, rest.size(), f);
          std::fclose(f);
          if (std::rename("temp.dat", "vs6his.dat") != 0) rc = 4;
        } else {
          if (ftruncate(lock.fd(), 0) != 0 ||
              pwrite(lock.fd(), rest.data(), rest.size(), 0) != static_cast<ssize_t>(rest.size()))
            rc = 5;
        }
      }
      _exit(rc);
    }
    char c;
    ASSERT_EQ(read(ready[0], &c, 1), 1);
    EXPECT_TRUE(AppendHistory(state, Entry(4, "saved during the purge")));
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    close(ready[0]);
    close(ready[1]);

    const auto entries = ReadHistory();
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].Event.str(), "kept");
    EXPECT_EQ(entries[1].Event.str(), "kept too");
    EXPECT_EQ(entries[2].Event.str(), "saved during the purge");
  }
}

TEST_F(HistoryLogTest, AppendThatCannotBeWrittenIsReported) {
  state.HistoryFile = "missing-folder/vs6his.dat";
  std::string report;
  hooked().beforeEachRead = [&] { report = RightTrim(Row(25)); };
  script().Keys(" ");
  EXPECT_FALSE(AppendHistory(state, Entry(1, "lost?")));
  EXPECT_NE(report.find("vs6his.dat"), std::string::npos) << report;
}

}  // namespace
}  // namespace editor::testing
