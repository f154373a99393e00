// Loading and saving config.dat.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <utility>
#include <variant>

#include "common/config_file.h"
#include "platform/dos_errors.h"
#include "platform/file_probe.h"
#include "raw_bytes.h"

namespace common {
namespace {

using common_test::PatternBytes;
using common_test::ReadBytes;
using common_test::TempDir;
using common_test::WriteBytes;

// Known bytes are put at config.dat in a temporary folder, loaded as a ConfigRecord and, in some
// tests, saved again to see what the file then holds. A status tells a missing file from a damaged
// one, which is too short for one record, and from something unusable such as a folder. The record
// is read only once Loaded() holds. Comparing its Encode() with the patterned input shows that no
// byte is lost on the way.
TEST(LoadConfig, MissingFile) {
  TempDir dir;
  EXPECT_TRUE((LoadConfig(dir / "config.dat").status == ConfigLoad::Status::Missing));
}

TEST(LoadConfig, ShorterThanOneRecordIsDamaged) {
  // The sizes run up to one byte below a full record, the last that must fail. An empty file
  // counts as damaged, not missing, because it is there.
  for (size_t size : {size_t{0}, size_t{1}, ConfigRecord::kSize - 1}) {
    TempDir dir;
    WriteBytes(dir / "config.dat", PatternBytes(size, 3));
    const ConfigLoad load = LoadConfig(dir / "config.dat");
    ASSERT_TRUE(load.status == ConfigLoad::Status::Damaged) << size;
    EXPECT_EQ(load.size, size);
  }
}

TEST(LoadConfig, LongerFileGivesTheFirstRecordAndSaveDropsTheRest) {
  TempDir dir;
  const auto bytes = PatternBytes(ConfigRecord::kSize + 50, 9);
  WriteBytes(dir / "config.dat", bytes);
  const ConfigLoad load = LoadConfig(dir / "config.dat");
  ASSERT_TRUE(load.Loaded());
  const std::vector<uint8_t> first(bytes.begin(), bytes.begin() + ConfigRecord::kSize);
  const auto encoded = load.record.Encode();
  EXPECT_EQ(std::vector<uint8_t>(encoded.begin(), encoded.end()), first);

  // Saving writes one record and replaces the file, so the 50 bytes after the first record are
  // gone.
  ASSERT_TRUE(SaveConfig(load.record, dir / "config.dat").ok());
  EXPECT_EQ(ReadBytes(dir / "config.dat"), first);
}

TEST(LoadConfig, FindsAnUpperCaseNameAndSaveReplacesIt) {
  TempDir dir;
  WriteBytes(dir / "CONFIG.DAT", PatternBytes(ConfigRecord::kSize, 1));
  const ConfigLoad load = LoadConfig(dir / "config.dat");
  ASSERT_TRUE(load.Loaded());
  ConfigRecord c = load.record;
  c.HistoryOn = 0;
  ASSERT_TRUE(SaveConfig(c, dir / "config.dat").ok());
  // Had the save used the name as given, config.dat would now stand beside CONFIG.DAT. The single
  // name also shows that no temporary is left behind.
  EXPECT_EQ(dir.Names(), std::vector<std::string>{"CONFIG.DAT"});
  const ConfigLoad again = LoadConfig(dir / "config.dat");
  ASSERT_TRUE(again.Loaded());
  EXPECT_EQ(again.record, c);
}

// Loaded from a probe, the record is the file's that the probe looked at,
// whatever stands at the name since; a probe of something unusable is told
// in the shown name's words.
TEST(LoadConfig, FromAProbeReadsTheFileThatWasLookedAt) {
  TempDir dir;
  const auto bytes = PatternBytes(ConfigRecord::kSize, 4);
  WriteBytes(dir / "CONFIG.DAT", bytes);
  // The probe has to keep hold of the file itself: its name is removed next and a folder put
  // there, so a second look by name would find the wrong thing.
  platform::FileProbe probe = platform::ProbeFile(dir / "config.dat");
  ASSERT_EQ(std::remove((dir / "CONFIG.DAT").c_str()), 0);
  ASSERT_EQ(mkdir((dir / "CONFIG.DAT").c_str(), 0755), 0);
  const ConfigLoad load = LoadConfig(std::move(probe), "config.dat");
  ASSERT_TRUE(load.Loaded());
  const auto encoded = load.record.Encode();
  EXPECT_EQ(std::vector<uint8_t>(encoded.begin(), encoded.end()), bytes);
  const ConfigLoad folder = LoadConfig(platform::ProbeFile(dir / "CONFIG.DAT"), "config.dat");
  EXPECT_TRUE(folder.status == ConfigLoad::Status::Unusable);
  // The text uses the name passed for showing, not the upper-case path that was probed.
  EXPECT_EQ(folder.problem, "config.dat is a folder, not a file");
}

TEST(SaveConfig, FailureNamesTheFile) {
  TempDir dir;
  // A folder that does not exist: no temporary can be made there.
  const std::string file = dir / "no-such-folder/config.dat";
  const platform::FileResult result = SaveConfig(ConfigRecord{}, file);
  EXPECT_NE(result.dosError(), 0);
  const std::string error = result.message();
  // The whole path as passed has to appear, so the message tells which folder was meant.
  EXPECT_NE(error.find(file), std::string::npos) << error;
  EXPECT_EQ(error.find('\n'), std::string::npos);
}

}  // namespace
}  // namespace common
