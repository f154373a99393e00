/*
 * Reads files of fixed-size records through platform::RecordReader and compares what comes out
 * with bytes built in memory. The tests write into a temporary folder, open with the history's
 * block size and call Next() until it returns null. They cover files that end in a partial record,
 * files whose length changes between opening and reading, and paths that cannot be opened.
 */
#include "common/history_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/dos_errors.h"
#include "platform/record_reader.h"
#include "program_runner.h"
#include "support/temp_dir.h"

namespace history {
namespace {

namespace fs = std::filesystem;

class RecordStreamTest : public ::testing::Test {
 protected:
  support::TempDir temp_{"vs_stream"};
  const fs::path dir_ = temp_.path();
};

// Record i holds its number in every byte pair, so a record cut at a block
// boundary or handed out twice shows.
std::string Records(size_t count, size_t size) {
  std::string s;
  // The low byte goes to even offsets and the high byte to odd ones, so record 300 (0x012C)
  // repeats 2C 01. Numbers stay distinct up to 65535, enough for the 40000 records used below.
  for (size_t i = 0; i < count; ++i)
    for (size_t b = 0; b < size; ++b) s += static_cast<char>(b % 2 ? i >> 8 : i & 0xFF);
  return s;
}

TEST_F(RecordStreamTest, EveryWholeRecordOnceAcrossManyBlocks) {
  // The tail is shorter than a record in every case, so the count must round down: 40000 records
  // and 76 bytes still count as 40000.
  struct Case {
    size_t count, size, tail;
  } cases[] = {{0, 77, 0}, {0, 77, 50}, {1, 77, 0}, {40000, 77, 76}, {2000, 1469, 1000}, {3, 1230, 0}};
  for (const Case& c : cases) {
    const std::string bytes = Records(c.count, c.size) + std::string(c.tail, 'p');
    const fs::path file = dir_ / "records.dat";
    vstest::WriteFile(file, bytes);
    platform::RecordReader stream(file.string(), c.size, common::kHistoryReadBlock);
    EXPECT_EQ(stream.RecordCount(), c.count);
    size_t n = 0;
    while (const uint8_t* r = stream.Next()) {
      ASSERT_LT(n, c.count);
      ASSERT_EQ(std::string(reinterpret_cast<const char*>(r), c.size), bytes.substr(n * c.size, c.size)) << n;
      ++n;
    }
    EXPECT_EQ(n, c.count) << c.count << " of " << c.size;
    EXPECT_EQ(stream.Next(), nullptr);
  }
}

TEST_F(RecordStreamTest, CountsWhatWasThereAtOpening) {
  const fs::path file = dir_ / "grows.dat";
  vstest::WriteFile(file, Records(3, 77));
  platform::RecordReader stream(file.string(), 77, common::kHistoryReadBlock);
  vstest::WriteFile(file, Records(5, 77));  // the same file, rewritten longer
  int n = 0;
  while (stream.Next() != nullptr) ++n;
  EXPECT_EQ(n, 3);
}

TEST_F(RecordStreamTest, AFileThatBecameShorterEndsEarly) {
  const fs::path file = dir_ / "shrinks.dat";
  vstest::WriteFile(file, Records(20000, 77));
  platform::RecordReader stream(file.string(), 77, common::kHistoryReadBlock);
  // Leaves 7710 bytes: 100 whole records and 10 bytes of the next, which must not be handed out.
  fs::resize_file(file, 77 * 100 + 10);
  int n = 0;
  while (stream.Next() != nullptr) ++n;
  EXPECT_EQ(n, 100);
}

TEST_F(RecordStreamTest, FailuresAreDosErrors) {
  struct Case {
    fs::path name;
    // 2 and 5 are the DOS numbers for file not found and access denied; opening a folder gives the
    // second.
    int code;
  } cases[] = {{dir_ / "missing.dat", 2}, {dir_, 5}};
  for (const Case& c : cases) {
    try {
      platform::RecordReader stream(c.name.string(), 77, common::kHistoryReadBlock);
      ADD_FAILURE() << c.name << " opened";
    } catch (const platform::IoError& e) {
      EXPECT_EQ(e.code, c.code) << c.name;
      EXPECT_EQ(e.file, c.name.string());
    }
  }
}

TEST_F(RecordStreamTest, FindsADosNameWhateverItsCase) {
  vstest::WriteFile(dir_ / "VS6HIS.DAT", Records(2, 77));
  platform::RecordReader stream((dir_ / "vs6his.dat").string(), 77, common::kHistoryReadBlock);
  EXPECT_EQ(stream.RecordCount(), 2u);
}

}  // namespace
}  // namespace history
