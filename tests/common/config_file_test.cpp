// Loading and saving config.dat.
#include <gtest/gtest.h>

#include <variant>

#include "common/config_file.h"
#include "raw_bytes.h"

namespace common {
namespace {

using common_test::PatternBytes;
using common_test::ReadBytes;
using common_test::TempDir;
using common_test::WriteBytes;

TEST(LoadConfig, MissingFile) {
  TempDir dir;
  EXPECT_TRUE(std::holds_alternative<ConfigMissing>(LoadConfig(dir / "config.dat")));
}

TEST(LoadConfig, ShorterThanOneRecordIsDamaged) {
  for (size_t size : {size_t{0}, size_t{1}, ConfigRecord::kSize - 1}) {
    TempDir dir;
    WriteBytes(dir / "config.dat", PatternBytes(size, 3));
    const ConfigLoad load = LoadConfig(dir / "config.dat");
    ASSERT_TRUE(std::holds_alternative<ConfigDamaged>(load)) << size;
    EXPECT_EQ(std::get<ConfigDamaged>(load).size, size);
  }
}

TEST(LoadConfig, LongerFileGivesTheFirstRecordAndSaveDropsTheRest) {
  TempDir dir;
  const auto bytes = PatternBytes(ConfigRecord::kSize + 50, 9);
  WriteBytes(dir / "config.dat", bytes);
  const ConfigLoad load = LoadConfig(dir / "config.dat");
  ASSERT_TRUE(std::holds_alternative<ConfigRecord>(load));
  const std::vector<uint8_t> first(bytes.begin(), bytes.begin() + ConfigRecord::kSize);
  const auto encoded = std::get<ConfigRecord>(load).Encode();
  EXPECT_EQ(std::vector<uint8_t>(encoded.begin(), encoded.end()), first);

  ASSERT_EQ(SaveConfig(std::get<ConfigRecord>(load), dir / "config.dat"), "");
  EXPECT_EQ(ReadBytes(dir / "config.dat"), first);
}

TEST(LoadConfig, FindsAnUpperCaseNameAndSaveReplacesIt) {
  TempDir dir;
  WriteBytes(dir / "CONFIG.DAT", PatternBytes(ConfigRecord::kSize, 1));
  const ConfigLoad load = LoadConfig(dir / "config.dat");
  ASSERT_TRUE(std::holds_alternative<ConfigRecord>(load));
  ConfigRecord c = std::get<ConfigRecord>(load);
  c.HistoryOn = 0;
  ASSERT_EQ(SaveConfig(c, dir / "config.dat"), "");
  EXPECT_EQ(dir.Names(), std::vector<std::string>{"CONFIG.DAT"});
  const ConfigLoad again = LoadConfig(dir / "config.dat");
  ASSERT_TRUE(std::holds_alternative<ConfigRecord>(again));
  EXPECT_EQ(std::get<ConfigRecord>(again), c);
}

TEST(SaveConfig, FailureNamesTheFile) {
  TempDir dir;
  // A folder that does not exist: no temporary can be made there.
  const std::string file = dir / "no-such-folder/config.dat";
  const std::string error = SaveConfig(ConfigRecord{}, file);
  EXPECT_NE(error.find(file), std::string::npos) << error;
  EXPECT_EQ(error.find('\n'), std::string::npos);
}

}  // namespace
}  // namespace common
