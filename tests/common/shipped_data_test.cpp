// What ships in data/: the config.dat built from config.txt, the config
// builder's refusals, and the help file's format.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <variant>

#include "common/config_file.h"
#include "raw_bytes.h"

namespace common {
namespace {

using common_test::TempDir;

const std::string kMakeConfig = std::string(VS_BIN_DIR) + "/make_config";

TEST(ShippedConfig, HoldsTheShippedSettings) {
  const std::string file = std::string(VS_SHARE_DIR) + "/config.dat";
  // The file comes from a separate build target, so a build without it skips the test instead of
  // failing.
  if (!std::filesystem::exists(file)) GTEST_SKIP() << file << " is not built (target shipped_config)";
  EXPECT_EQ(std::filesystem::file_size(file), ConfigRecord::kSize);
  const ConfigLoad load = LoadConfig(file);
  ASSERT_TRUE(load.Loaded());
  const ConfigRecord& c = load.record;
  EXPECT_EQ(c.LineChar, 0xC4);
  EXPECT_EQ(c.Justification, 1);
  EXPECT_FALSE(c.Prompt.empty());
  EXPECT_EQ(c.EzycomMode, 0);
  EXPECT_EQ(c.AnsiFileName.str(), "NEWS.ANS");
  EXPECT_EQ(c.AvatarFileName.str(), "NEWS.AVT");
  EXPECT_EQ(c.AsciiFileName.str(), "NEWS.ASC");
  EXPECT_EQ(c.HistoryOn, 1);
  EXPECT_EQ(c.PrinterOutput, 0);
  // The empty braces make an array of zeros, so all reserved bytes must ship as zero.
  EXPECT_EQ(c.Reserved, decltype(c.Reserved){});
}

// Runs the builder through the shell and sends its error output to the log file. The quotes let
// paths hold blanks, but a path must not hold a single quote itself. Returns the exit code, or -1
// when the shell did not exit normally; a program that can't be found gives the shell's 127, which
// matches neither the 0 nor the 1 the tests expect.
int RunMakeConfig(const std::string& source, const std::string& out, const std::string& log) {
  const std::string command = "'" + kMakeConfig + "' '" + source + "' '" + out + "' 2>'" + log + "'";
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A file that can't be opened gives an empty string, so this can be used in a failure message even
// when no log was written.
std::string Slurp(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

const char* const kGood =
    "LineChar = C4h\nPrompt = \"  Hit it  \"\nJustification = 3\nEzycomMode = yes\n"
    "AnsiFileName = A.ANS\nAvatarFileName = A.AVT\nAsciiFileName = A.ASC # plain\n"
    "HistoryOn = off\nPrinterOutput = 1\nReserved = 1, 2, 0xFF\n";

TEST(MakeConfig, BuildsTheRecordFromItsSource) {
  if (!std::filesystem::exists(kMakeConfig)) GTEST_SKIP() << "make_config is not built";
  TempDir dir;
  // The unnamed stream is destroyed at the end of the statement, which flushes and closes the file
  // before the builder reads it.
  std::ofstream(dir / "config.txt") << kGood;
  ASSERT_EQ(RunMakeConfig(dir / "config.txt", dir / "config.dat", dir / "log"), 0) << Slurp(dir / "log");
  const ConfigLoad load = LoadConfig(dir / "config.dat");
  ASSERT_TRUE(load.Loaded());
  ConfigRecord expected;
  expected.LineChar = 0xC4;
  // The quotes keep the blanks at both ends, so the prompt has 10 characters. The reserved bytes
  // not listed in the source keep the default they have in a new record.
  expected.Prompt = "  Hit it  ";
  expected.Justification = 3;
  expected.EzycomMode = 1;
  expected.AnsiFileName = "A.ANS";
  expected.AvatarFileName = "A.AVT";
  expected.AsciiFileName = "A.ASC";
  expected.HistoryOn = 0;
  expected.PrinterOutput = 1;
  expected.Reserved[0] = 1;
  expected.Reserved[1] = 2;
  expected.Reserved[2] = 0xFF;
  EXPECT_EQ(load.record, expected);
}

std::string ManyOnes(int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += "1 ";
  return s;
}

TEST(MakeConfig, RefusesBadValuesNamingTheLine) {
  if (!std::filesystem::exists(kMakeConfig)) GTEST_SKIP() << "make_config is not built";
  const struct {
    std::string from, to, message;
  } cases[] = {
      {"LineChar = C4h", "LineChar = 27", ":1: LineChar may not be a code from 9 to 30"},
      {"LineChar = C4h", "LineChar = 256", ":1: LineChar must be a number from 0 to 255"},
      {"Justification = 3", "Justification = 0", ":3: Justification must be a number from 1 to 3"},
      {"Justification = 3", "Justification = two", ":3: Justification must be a number"},
      {"EzycomMode = yes", "EzycomMode = maybe", ":4: EzycomMode must be 1 or 0"},
      {"AnsiFileName = A.ANS", "AnsiFileName = THIRTEEN.ANSI", ":5: AnsiFileName holds at most 12 characters"},
      {"AnsiFileName = A.ANS", "AnsiFileName =", ":5: AnsiFileName must not be empty"},
      {"AnsiFileName = A.ANS", "AnsiFileName = A B", ":5: AnsiFileName must not hold blanks"},
      {"Prompt = \"  Hit it  \"", "Prompt = " + std::string(41, 'p'), ":2: Prompt holds at most 40 characters"},
      {"Prompt = \"  Hit it  \"", "Prompt = \"open", ":2: a quoted text has no closing quote"},
      {"HistoryOn = off", "HistoryOn = off\nHistoryOn = on", ":9: HistoryOn is set twice"},
      {"HistoryOn = off", "History = off", ":8: unknown setting \"History\""},
      {"HistoryOn = off", "# no history", "the setting HistoryOn is missing"},
      {"Reserved = 1, 2, 0xFF", "Reserved = " + ManyOnes(32), ":10: Reserved holds at most 31 bytes"},
  };
  for (const auto& c : cases) {
    // A fresh folder for each case, so a config.dat found below can only come from this run.
    TempDir dir;
    std::string source = kGood;
    // The piece must occur in kGood: if find fails, replace throws std::out_of_range, so a stale
    // case can't pass unnoticed.
    source.replace(source.find(c.from), c.from.size(), c.to);
    std::ofstream(dir / "config.txt") << source;
    EXPECT_EQ(RunMakeConfig(dir / "config.txt", dir / "config.dat", dir / "log"), 1) << c.to;
    EXPECT_NE(Slurp(dir / "log").find(c.message), std::string::npos) << Slurp(dir / "log");
    EXPECT_FALSE(std::filesystem::exists(dir / "config.dat")) << c.to;
  }
}

TEST(ShippedHelp, HasTheSixTopicsInItsFormat) {
  std::ifstream in(std::string(VS_SOURCE_DIR) + "/data/vs6.hlp", std::ios::binary);
  ASSERT_TRUE(in);
  std::set<int> topics;
  std::map<int, int> textLines;
  // 0 means no topic has started yet; lines before the first "@topic " are neither measured nor
  // counted as text.
  int current = 0;
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    // The file is opened in binary, so a CR before the line feed is still there and would fail the
    // plain ASCII check.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    for (unsigned char ch : line) EXPECT_TRUE(ch >= 32 && ch < 127) << "line " << number << " is not plain ASCII";
    if (line.rfind("@topic ", 0) == 0) {
      // The number starts behind the 7 characters of "@topic ". Text that is not a number gives 0,
      // which the comparison with topics 1 to 6 then rejects.
      current = std::atoi(line.c_str() + 7);
      EXPECT_TRUE(topics.insert(current).second) << "topic " << current << " twice";
      continue;
    }
    // Lines starting with "@#" are exempt from the width limit and don't count as text, though
    // they must still be plain ASCII.
    if (current != 0 && line.rfind("@#", 0) != 0) {
      EXPECT_LE(line.size(), 76u) << "line " << number;
      if (line.find_first_not_of(' ') != std::string::npos) ++textLines[current];
    }
  }
  EXPECT_EQ(topics, (std::set<int>{1, 2, 3, 4, 5, 6}));
  // Each topic needs at least six lines that are not blank. A topic without text has no entry in
  // the map, and the lookup then yields 0, which fails the check.
  for (int t = 1; t <= 6; ++t) EXPECT_GT(textLines[t], 5) << "topic " << t << " is nearly empty";
}

}  // namespace
}  // namespace common
