// The news table's load rule and save rule against files on disk.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "common/news_file.h"
#include "platform/dos_errors.h"
#include "platform/file_probe.h"
#include "raw_bytes.h"
#include "support/file_size_limit.h"

namespace common {
namespace {

using common_test::PatternBytes;
using common_test::ReadBytes;
using common_test::TempDir;
using common_test::WriteBytes;

// A file of `records` distinct records and `extra` trailing bytes.
std::vector<uint8_t> NewsFileBytes(int records, size_t extra = 0) {
  std::vector<uint8_t> bytes;
  for (int k = 1; k <= records; ++k) {
    const auto rec = PatternBytes(NewsItem::kSize, static_cast<uint8_t>(k));
    bytes.insert(bytes.end(), rec.begin(), rec.end());
  }
  bytes.resize(bytes.size() + extra, 0xEE);
  return bytes;
}

// A table whose every slot holds a marked item, so untouched slots show.
NewsTable MarkedTable() {
  NewsTable table;
  table.ItemCount = 30;
  for (int n = 1; n <= NewsTable::kSlots; ++n) table.Item(n).Header = "old slot " + std::to_string(n);
  return table;
}

struct LoadCase {
  const char* name;
  int records;
  size_t extra;
  long wholeRecords;
  int itemCount;
};

// The case's name stands for it in the test list, not its raw bytes.
void PrintTo(const LoadCase& c, std::ostream* os) { *os << c.name; }

class LoadRule : public testing::TestWithParam<LoadCase> {};

TEST_P(LoadRule, CountsWholeRecordsAndKeepsTheSlotsBehind) {
  const LoadCase& c = GetParam();
  TempDir dir;
  const std::string file = dir / "vs6.dat";
  const auto bytes = NewsFileBytes(c.records, c.extra);
  WriteBytes(file, bytes);

  NewsTable table = MarkedTable();
  EXPECT_EQ(LoadNewsTable(file, table), c.wholeRecords);
  EXPECT_EQ(table.ItemCount, c.itemCount);
  for (int n = 1; n <= NewsTable::kSlots; ++n) {
    if (n <= c.itemCount) {
      const auto encoded = table.Item(n).Encode();
      EXPECT_TRUE(std::equal(encoded.begin(), encoded.end(), bytes.begin() + NewsItem::kSize * (n - 1)))
          << "slot " << n << " is not record " << n;
    } else {
      EXPECT_EQ(table.Item(n).Header.str(), "old slot " + std::to_string(n)) << "slot " << n << " was touched";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Files, LoadRule,
                         testing::Values(LoadCase{"Empty", 0, 0, 0, 0},
                                         LoadCase{"ShortOfOneRecord", 0, NewsItem::kSize - 1, 0, 0},
                                         LoadCase{"TwoAndAPart", 2, 100, 2, 2}, LoadCase{"Thirty", 30, 0, 30, 30},
                                         LoadCase{"ThirtyOne", 31, 0, 31, 30}, LoadCase{"ThreeOfThirty", 3, 0, 3, 3}),
                         [](const testing::TestParamInfo<LoadCase>& info) { return std::string(info.param.name); });

TEST(LoadNewsTable, MissingFileIsAnEmptyTable) {
  TempDir dir;
  NewsTable table = MarkedTable();
  EXPECT_EQ(LoadNewsTable(dir / "vs6.dat", table), 0);
  EXPECT_EQ(table.ItemCount, 0);
  EXPECT_EQ(table.Item(1).Header.str(), "old slot 1");
}

TEST(LoadNewsTable, FindsAnUpperCaseNameOnDisk) {
  TempDir dir;
  WriteBytes(dir / "VS6.DAT", NewsFileBytes(2));
  NewsTable table;
  EXPECT_EQ(LoadNewsTable(dir / "vs6.dat", table), 2);
  EXPECT_EQ(table.ItemCount, 2);
}

// The table read from a probe is the file the probe looked at, even once the
// name stands for something else (here a folder); a probe that found nothing
// usable loads no records.
TEST(LoadNewsTable, FromAProbeReadsTheFileThatWasLookedAt) {
  TempDir dir;
  WriteBytes(dir / "VS6.DAT", NewsFileBytes(2));
  platform::FileProbe probe = platform::ProbeFile(dir / "vs6.dat");
  ASSERT_EQ(std::remove((dir / "VS6.DAT").c_str()), 0);
  ASSERT_EQ(mkdir((dir / "VS6.DAT").c_str(), 0755), 0);
  NewsTable table;
  EXPECT_EQ(LoadNewsTable(std::move(probe), table), 2);
  EXPECT_EQ(table.ItemCount, 2);
  NewsTable none = MarkedTable();
  EXPECT_EQ(LoadNewsTable(platform::ProbeFile(dir / "VS6.DAT"), none), 0);
  EXPECT_EQ(none.ItemCount, 0);
  EXPECT_EQ(none.Item(1).Header.str(), "old slot 1");
}

TEST(SaveNewsTable, WritesSlotsOneToItemCountInOrder) {
  TempDir dir;
  const std::string file = dir / "vs6.dat";
  const auto original = NewsFileBytes(31);
  WriteBytes(file, original);
  NewsTable table;
  LoadNewsTable(file, table);
  ASSERT_TRUE(SaveNewsTable(file, table).ok());
  // The 31st record is not carried over.
  const std::vector<uint8_t> first30(original.begin(), original.begin() + 30 * NewsItem::kSize);
  EXPECT_EQ(ReadBytes(file), first30);

  // Removing item 1 of 3 leaves the former items 2 and 3 as records 1 and 2.
  table.ItemCount = 3;
  table.Items[0] = table.Items[1];
  table.Items[1] = table.Items[2];
  table.ItemCount = 2;
  ASSERT_TRUE(SaveNewsTable(file, table).ok());
  const std::vector<uint8_t> two(original.begin() + NewsItem::kSize, original.begin() + 3 * NewsItem::kSize);
  EXPECT_EQ(ReadBytes(file), two);
}

TEST(SaveNewsTable, EmptyTableLeavesAnEmptyFile) {
  TempDir dir;
  const std::string file = dir / "vs6.dat";
  WriteBytes(file, NewsFileBytes(4));
  NewsTable table = MarkedTable();
  table.ItemCount = 0;
  ASSERT_TRUE(SaveNewsTable(file, table).ok());
  EXPECT_TRUE(std::filesystem::exists(file));
  EXPECT_EQ(std::filesystem::file_size(file), 0u);
}

TEST(SaveNewsTable, ReplacesTheUpperCaseFileInsteadOfAddingOne) {
  TempDir dir;
  WriteBytes(dir / "VS6.DAT", NewsFileBytes(3));
  NewsTable table;
  LoadNewsTable(dir / "vs6.dat", table);
  table.ItemCount = 1;
  ASSERT_TRUE(SaveNewsTable(dir / "vs6.dat", table).ok());
  EXPECT_EQ(dir.Names(), std::vector<std::string>{"VS6.DAT"});
  EXPECT_EQ(std::filesystem::file_size(dir / "VS6.DAT"), NewsItem::kSize);
}

TEST(SaveNewsTable, FailedSaveOnAReadOnlyFileKeepsTheOldFile) {
  TempDir dir;
  const std::string file = dir / "vs6.dat";
  const auto original = NewsFileBytes(3);
  WriteBytes(file, original);
  // Read-only as DOS knows it: refused for every user, root too.
  chmod(file.c_str(), 0444);
  NewsTable table;
  LoadNewsTable(file, table);
  table.ItemCount = 1;
  const platform::FileResult result = SaveNewsTable(file, table);
  EXPECT_NE(result.dosError(), 0);
  const std::string error = result.message();
  EXPECT_NE(error.find(file), std::string::npos) << error;
  EXPECT_NE(error.find(platform::DosErrorText(platform::dos::kAccessDenied)), std::string::npos) << error;
  EXPECT_EQ(error.find('\n'), std::string::npos);
  EXPECT_EQ(ReadBytes(file), original);
}

// A disk that fills up mid-save (here: a file size limit) must leave the old file
// whole and say so in one line naming the file. Works for every user, root too.
TEST(SaveNewsTable, FailedWriteKeepsTheOldFile) {
  TempDir dir;
  const std::string file = dir / "vs6.dat";
  const auto original = NewsFileBytes(2);
  WriteBytes(file, original);
  NewsTable table;
  table.ItemCount = 20;

  std::string error;
  {
    const support::FileSizeLimit limit(4096);
    ASSERT_TRUE(limit.applied());
    error = SaveNewsTable(file, table).message();
  }

  EXPECT_NE(error.find("vs6.dat"), std::string::npos) << error;
  EXPECT_EQ(error.find('\n'), std::string::npos);
  EXPECT_EQ(ReadBytes(file), original);
  EXPECT_EQ(dir.Names(), std::vector<std::string>{"vs6.dat"}) << "the temporary was left behind";
}

}  // namespace
}  // namespace common
