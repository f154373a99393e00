// vs6his as a board runs it: usage, the /D range, the missing history file,
// messages as plain text without a terminal.
#include <gtest/gtest.h>

#include "history_records.h"
#include "program_runner.h"

namespace {

namespace fs = std::filesystem;
using vstest::HistoryRecord;
using vstest::RunOptions;

const char kUsageTitle[] = "Vestamar History processor  1.0\n";
const char kUsageW[] = "   /W    - Make ASCII/ANSI/AVATAR files from the current history file.\n";
const char kUsageP[] = "   /P    - Print the current history file to the printer\n";
const char kUsageD[] = "   /Dxx  - Delete history entries that are more than xx days old.\n";
const char kMissing[] = "\nERROR!\n\nThe History file could not be found in the current directory.\n\n";
const char kNoJob[] =
    "vs6his: no job given, nothing was done:\n"
    "vs6his: /W writes the listings, /P prints the history, /Dxx purges it.\n";
const char kBadDays[] =
    "\nERROR!\n\nThe number of days you entered next to the 'D' option is not between\n10 and 360.\n\n"
    "Only a value between 10 and 360 is allowed.\n";

class Vs6hisUsage : public vstest::ProgramTest {
 protected:
  RunOptions At1995() const { return RunOptions().Date("1995-03-15 12:00:00"); }
};

TEST_F(Vs6hisUsage, UsageTextIsWholeAndPlain) {
  Write("vs6his.dat", HistoryRecord(1, 3, 1995, "x"));
  const auto r = Run("vs6his", "");
  EXPECT_EQ(r.exitCode, 2) << "a bare vs6his did no job";
  ASSERT_EQ(r.Count(kUsageTitle), 1) << r.out;
  const size_t at = r.out.find(kUsageTitle) + sizeof(kUsageTitle) - 1;
  const size_t credit = r.out.find('\n', at);
  ASSERT_NE(credit, std::string::npos);
  EXPECT_GT(credit, at) << "a credit line of its own";
  EXPECT_EQ(r.out.substr(credit + 1), std::string("\n") + kUsageW + kUsageP + kUsageD + "\n" + kNoJob);
  EXPECT_EQ(r.out.find('\x1B'), std::string::npos) << "no colour codes without a terminal";
  EXPECT_EQ(Names(), std::vector<std::string>{"vs6his.dat"});
}

// The usage comes once for every usage letter given. A run with no job (/W,
// /P or /Dxx) did nothing and ends with 2, so a mistyped cron line is not
// taken for done; /? alone asks for the usage and ends with 0.
TEST_F(Vs6hisUsage, UsageOncePerLetterGiven) {
  Write("vs6his.dat", "");
  struct Case {
    const char* args;
    int usages;
    int code;
  } cases[] = {
      {"", 1, 2},
      {"/X", 1, 2},
      {"/X /Y", 2, 2},
      {"/x -Y", 2, 2},
      {"/X /X", 1, 2},  // a letter counts once, however often it is given
      {"/? /H /A", 3, 2},
      {"/Hallo", 1, 2},
      {"/? /A /B /C /E /F /G /H /I /J /K /L /M /N /O /Q /R /S /T /U /V /X /Y /Z", 24, 2},
      {"/?", 1, 0},
      {"-?", 1, 0},
      {"/? /?", 1, 0},
      {"/? foo", 1, 2},
      {"/W", 0, 0},
      {"/P", 0, 0},
      {"/D30", 0, 0},
      {"/X /W", 1, 0},
      {"W", 0, 2},           // the slash forgotten
      {"foo", 0, 2},         // a parameter, but no switch
      {"/1 x/W / -", 0, 2},  // (--W is a long option, refused before anything is done)
  };
  for (const Case& c : cases) {
    const auto r = Run("vs6his", c.args, At1995());
    EXPECT_EQ(r.exitCode, c.code) << c.args << "\n" << r.out;
    EXPECT_EQ(r.Count(kNoJob), c.code == 2 ? 1 : 0) << c.args << "\n" << r.out;
    EXPECT_EQ(r.Count(kUsageTitle), c.usages) << c.args;
    EXPECT_EQ(r.Count(kUsageD), c.usages) << c.args;
  }
}

TEST_F(Vs6hisUsage, MissingHistoryFile) {
  struct Case {
    const char* args;
    int usages;
  } cases[] = {{"", 1}, {"/W", 0}, {"/D30 /W /P", 0}, {"/X", 1}, {"/D5", 0}};
  for (const Case& c : cases) {
    const auto r = Run("vs6his", c.args, At1995());
    EXPECT_EQ(r.exitCode, 2) << c.args;
    EXPECT_EQ(r.Count(kUsageTitle), c.usages) << c.args;
    EXPECT_EQ(r.out.substr(r.out.size() - (sizeof(kMissing) - 1)), kMissing) << c.args;
    EXPECT_TRUE(Names().empty()) << "nothing written for " << c.args;
  }
}

TEST_F(Vs6hisUsage, UsageThenTheJobs) {
  Write("vs6his.dat", HistoryRecord(1, 3, 1995, "x"));
  const auto r = Run("vs6his", "/W /X", At1995());
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.Count(kUsageTitle), 1);
  EXPECT_TRUE(Exists("NEWSHIS.ANS") && Exists("NEWSHIS.AVT") && Exists("NEWSHIS.ASC"));
}

TEST_F(Vs6hisUsage, PurgeLimitRange) {
  const std::string history = HistoryRecord(1, 1, 1994, "old") + HistoryRecord(14, 3, 1995, "young");
  struct Case {
    std::string args;
    int exitCode;
  } cases[] = {
      // A value padded past the 255 characters of a DOS string is refused,
      // never read as the first 255 of it (/D10 here).
      {"/D" + std::string(253, '0') + "1000", 1},
      {"/D" + std::string(252, '0') + "030", 0},
      {"/D9", 1},
      {"/D10", 0},
      {"/D360", 0},
      {"/D361", 1},
      {"/D", 1},
      {"/Dabc", 1},
      {"/D3x", 1},
      {"/D-5", 1},
      {"/D0", 1},
      {"'/D$1E'", 0},
      {"/d30", 0},
      {"-D30", 0},
      {"/D+10", 0},
      {"/D999999999999", 1},
  };
  for (const Case& c : cases) {
    Write("vs6his.dat", history);
    fs::remove(File("NEWSHIS.ASC"));
    const auto r = Run("vs6his", c.args + " /W", At1995());
    EXPECT_EQ(r.exitCode, c.exitCode) << c.args << "\n" << r.out;
    if (c.exitCode == 1) {
      EXPECT_EQ(r.out, kBadDays) << c.args;
      EXPECT_EQ(Read("vs6his.dat"), history) << c.args;
      EXPECT_FALSE(Exists("NEWSHIS.ASC")) << "nothing written after " << c.args;
    } else {
      EXPECT_EQ(Read("vs6his.dat"), HistoryRecord(14, 3, 1995, "young")) << c.args;
      EXPECT_TRUE(Exists("NEWSHIS.ASC")) << c.args;
    }
  }
}

TEST_F(Vs6hisUsage, HistoryFileFromADosDiskInUpperCase) {
  const std::string history = HistoryRecord(1, 1, 1994, "old") + HistoryRecord(14, 3, 1995, "young");
  Write("VS6HIS.DAT", history);
  const auto r = Run("vs6his", "/D30 /W", At1995());
  EXPECT_EQ(r.exitCode, 0) << r.out;
  EXPECT_EQ(Read("VS6HIS.DAT"), HistoryRecord(14, 3, 1995, "young"));
  EXPECT_EQ(Names(), (std::vector<std::string>{"NEWSHIS.ANS", "NEWSHIS.ASC", "NEWSHIS.AVT", "VS6HIS.DAT"}));
}

}  // namespace
