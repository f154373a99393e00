// vs5to6 as a whole program, run without a terminal: the key comes from stdin.
#include <gtest/gtest.h>

#include "history/program_runner.h"
#include "legacy_records.h"

namespace {

namespace fs = std::filesystem;
using vstest::RunOptions;

const std::string kBannerEnd = "\n\nERROR!!!\n\n";  // the two notice lines end, an empty line, the error line
const std::string kMissing =
    "The file VS5.DAT was not found in the current directory.\n"
    "Please make sure the file is present before running the program.\n";
// The trailing blanks count here, since the raw output is compared. The last line has no line end:
// the program waits there for the key.
const std::string kQuestion =
    "The file VS6.DAT already exists in the current directory.\n"
    "Do you wish to : \n"
    "   O - overwrite the file\n"
    "   C - cancel conversion\n"
    "   ";

// Runs the program in a folder of its own and compares whole files. Legacy(n) and Expected(n)
// build item i from the same seed and header, so Expected(n) is what converting Legacy(n) must
// give, and a record lost, doubled or out of order shows.
class Vs5to6 : public vstest::ProgramTest {
 protected:
  // Seeds start at 1 and do not depend on the count, so a shorter database is a prefix of a longer
  // one. RecordCounts relies on this when it cuts Legacy(30) to length.
  std::string Legacy(int records) const {
    std::string s;
    for (int i = 1; i <= records; ++i) s += vstest::LegacyRecord(i, std::string("Header of item ") + std::to_string(i));
    return s;
  }
  std::string Expected(int records) const {
    std::string s;
    for (int i = 1; i <= records; ++i)
      s += vstest::ExpectedNewsRecord(vstest::LegacyRecord(i, std::string("Header of item ") + std::to_string(i)));
    return s;
  }
  // The banner: two notice lines of its own wording, then the fixed lines.
  static void ExpectReport(const std::string& out, const std::string& body) {
    // Must come before the subtraction below: with output shorter than the body, the unsigned
    // difference would wrap and substr would throw.
    ASSERT_GE(out.size(), body.size());
    EXPECT_EQ(out.substr(out.size() - body.size()), body) << out;
    const std::string head = out.substr(0, out.size() - body.size());
    ASSERT_GE(head.size(), kBannerEnd.size()) << out;
    EXPECT_EQ(head.substr(head.size() - kBannerEnd.size()), kBannerEnd) << out;
    // kBannerEnd holds four line ends and the first notice line adds the fifth, so a third notice
    // line or stray text before the banner with a line end is caught.
    EXPECT_EQ(std::count(head.begin(), head.end(), '\n'), 5) << out;
    EXPECT_EQ(out.find('\x1B'), std::string::npos) << "no colour codes without a terminal";
  }
};

TEST_F(Vs5to6, ConvertsSilently) {
  Write("vs5.dat", Legacy(3));
  const auto r = Run("vs5to6", "");
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(Read("vs6.dat"), Expected(3));
  EXPECT_EQ(Read("vs5.dat"), Legacy(3)) << "the old file stays";
  EXPECT_EQ(Names(), (std::vector<std::string>{"vs5.dat", "vs6.dat"}));
}

// Whole items are converted; a vs5.dat without one is refused and leaves the
// board's vs6.dat as it was, and a partial item at the end is named.
TEST_F(Vs5to6, RecordCounts) {
  struct Case {
    size_t legacyBytes;
    int exitCode;
    int converted;    // -1: vs6.dat untouched
    const char* out;  // a piece of the output; "" for none at all
  } cases[] = {
      {0, 1, -1, "vs5to6: vs5.dat holds no whole item (0 bytes, 1230 per item):\nvs5to6: vs6.dat left as it was.\n"},
      {100, 1, -1, "vs5.dat holds no whole item (100 bytes, 1230 per item)"},
      {1229, 1, -1, "(1229 bytes, 1230 per item)"},
      {1230, 0, 1, ""},
      {2 * 1230 + 10, 0, 2,
       "vs5to6: vs5.dat holds 2 items and 10 bytes more:\n"
       "vs5to6: all 2 were converted; the 10 bytes at its end, a partial item, were not.\n"},
      {1230 + 1, 0, 1,
       "vs5to6: vs5.dat holds 1 item and 1 byte more:\nvs5to6: the item was converted; the 1 byte at its end"},
      {30 * 1230, 0, 30, ""},
  };
  for (const bool targetPresent : {false, true}) {
    for (const Case& c : cases) {
      // The case before may have left a converted vs6.dat, which would bring up the question in a
      // round meant to run without one.
      fs::remove(File("vs6.dat"));
      if (targetPresent) Write("vs6.dat", "keep me");
      // Cuts one long database to the wanted size: 2 * 1230 + 10 = 2470 bytes are records 1 and 2
      // and the first 10 bytes of record 3.
      Write("vs5.dat", (Legacy(30) + std::string(20, 'x')).substr(0, c.legacyBytes));
      const auto r = Run("vs5to6", "", RunOptions().Input("O"));
      const std::string what = std::to_string(c.legacyBytes) + (targetPresent ? " over vs6.dat" : "");
      EXPECT_EQ(r.exitCode, c.exitCode) << what << "\n" << r.out;
      if (std::string(c.out).empty()) {
        // Silence is required only when no vs6.dat was there. With one present the banner and
        // question are printed, so the output is compared with itself and its text is left to
        // OverwriteQuestion.
        EXPECT_EQ(r.out, targetPresent ? r.out : "") << what;
      } else {
        EXPECT_NE(r.out.find(c.out), std::string::npos) << what << "\n" << r.out;
        // The question spells the name in capitals and the notes in small letters, so this count
        // tells whether the question was asked.
        EXPECT_EQ(r.Count("VS6.DAT"), (c.converted >= 0 && targetPresent) ? 1 : 0) << "asked only when it converts";
      }
      if (c.converted < 0) {
        EXPECT_EQ(Exists("vs6.dat"), targetPresent) << what;
        if (targetPresent) {
          EXPECT_EQ(Read("vs6.dat"), "keep me") << what;
        }
      } else {
        EXPECT_EQ(Read("vs6.dat"), Expected(c.converted)) << what;
      }
    }
  }
}

TEST_F(Vs5to6, MoreThanThirtyRecordsConvertsTheFirstThirtyAndSaysSo) {
  for (const int records : {31, 45}) {
    // Without this the second round would find the first round's vs6.dat and stop at the question,
    // with no key given.
    fs::remove(File("vs6.dat"));
    Write("vs5.dat", Legacy(records));
    const auto r = Run("vs5to6", "");
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(Read("vs6.dat"), Expected(30));
    // 31 records leave 1 over ("1 was left out"), 45 leave 15 ("15 were left out"), so both the
    // singular and the plural are covered.
    EXPECT_NE(r.out.find(std::to_string(records - 30) + (records == 31 ? " was left out" : " were left out")),
              std::string::npos)
        << r.out;
    EXPECT_EQ(r.out, "vs5to6: vs5.dat holds " + std::to_string(records) +
                         " items:\nvs5to6: the first 30 were converted, " + std::to_string(records - 30) +
                         (records == 31 ? " was" : " were") + " left out (vs6 keeps at most 30).\n");
  }
}

TEST_F(Vs5to6, MissingOldDatabase) {
  // The round without vs6.dat has to come first, since nothing removes the file again. The O on
  // stdin would allow an overwrite if the question were wrongly asked.
  for (const bool targetPresent : {false, true}) {
    if (targetPresent) Write("vs6.dat", "keep me");
    const auto r = Run("vs5to6", "", RunOptions().Input("O"));
    EXPECT_EQ(r.exitCode, 1);
    ExpectReport(r.out, kMissing);
    EXPECT_EQ(r.Count("VS6.DAT"), 0) << "no question when vs5.dat is missing";
    EXPECT_EQ(Exists("vs6.dat"), targetPresent);
    if (targetPresent) {
      EXPECT_EQ(Read("vs6.dat"), "keep me");
    }
  }
}

// The first key alone decides: "Ox\n" converts, while "xO" cancels although an O follows. Any key
// here other than O or o cancels, as does the end of input, with exit code 2 to tell it from the 1
// of a missing vs5.dat.
TEST_F(Vs5to6, OverwriteQuestion) {
  // clang-format off
  struct Case {
    const char* name;
    std::string input;
    bool converts;
  } cases[] = {
      {"O", "O", true},     {"o", "o", true},        {"O then more", "Ox\n", true},
      {"C", "C", false},    {"c", "c", false},       {"Esc", "\x1B", false},
      {"Enter", "\n", false}, {"end of input", "", false}, {"x", "xO", false},
  };
  // clang-format on
  for (const Case& c : cases) {
    // Both files are written anew for each case, because a case that converts replaces vs6.dat.
    Write("vs5.dat", Legacy(2));
    Write("vs6.dat", "the database of today");
    const auto r = Run("vs5to6", "", RunOptions().Input(c.input));
    EXPECT_EQ(r.exitCode, c.converts ? 0 : 2) << c.name;
    ExpectReport(r.out, kQuestion);  // the key is not echoed
    EXPECT_EQ(Read("vs6.dat"), c.converts ? Expected(2) : "the database of today") << c.name;
    EXPECT_EQ(Names(), (std::vector<std::string>{"vs5.dat", "vs6.dat"})) << c.name;
  }
}

TEST_F(Vs5to6, StartedWithTheStandardStreamsClosed) {
  // As some cron setups start a job: the conversion and its note go on.
  Write("vs5.dat", Legacy(32));
  // 32 records, so there is a note to print with nowhere to print it. Files opened while
  // descriptors 0 to 2 are closed can get those numbers, and the note could then land in vs6.dat;
  // comparing the whole file would show that.
  EXPECT_EQ(RunWithoutStreams("vs5to6", ""), 0);
  EXPECT_EQ(Read("vs6.dat"), Expected(30));
  // No key to read: the question counts as cancelled.
  Write("vs6.dat", "the database of today");
  EXPECT_EQ(RunWithoutStreams("vs5to6", ""), 2);
  EXPECT_EQ(Read("vs6.dat"), "the database of today");
}

TEST_F(Vs5to6, UpperCaseFilesFromADosDisk) {
  Write("VS5.DAT", Legacy(1));
  Write("VS6.DAT", "old");
  const auto r = Run("vs5to6", "", RunOptions().Input("o"));
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(Read("VS6.DAT"), Expected(1));
  // No vs6.dat in small letters may appear beside the old one: the result goes into the file under
  // the name it already has.
  EXPECT_EQ(Names(), (std::vector<std::string>{"VS5.DAT", "VS6.DAT"}));
}

TEST_F(Vs5to6, FailedWriteLeavesTheOldDatabaseWhole) {
  Write("vs5.dat", Legacy(10));  // 14,690 bytes to write
  Write("vs6.dat", "the database of today");
  RunOptions o = RunOptions().Input("O");
  // 4 KiB is reached within the third record (2 * 1469 = 2938, 3 * 1469 = 4407), so the write
  // fails after it has begun.
  o.fileSizeLimitKb = 4;
  const auto r = Run("vs5to6", "", o);
  EXPECT_NE(r.exitCode, 0);
  // Passing the size limit raises SIGXFSZ, which by default ends the process; a shell reports such
  // a death as 128 plus the signal number.
  EXPECT_LT(r.exitCode, 128) << "reported, not killed";
  EXPECT_NE(r.out.find("vs6.dat"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find(std::to_string(r.exitCode)), std::string::npos) << r.out;
  EXPECT_EQ(Read("vs6.dat"), "the database of today");
  // A half-written temporary would show up here as a third name.
  EXPECT_EQ(Names(), (std::vector<std::string>{"vs5.dat", "vs6.dat"}));
}

}  // namespace
