// /W and /P as a whole program: the listing files on disk, the printer through
// the spooler, and the order of the jobs.
#include <gtest/gtest.h>
#include <unistd.h>

#include "history_records.h"
#include "program_runner.h"

namespace {

namespace fs = std::filesystem;
using vstest::HistoryRecord;
using vstest::RunOptions;

const std::string kCrLf = "\r\n";
// The whole head of the plain listing, which a printout starts with too. \xC4 is the horizontal
// line of code page 437, so the text is compared as raw bytes and not as UTF-8.
const std::string kHead =
    "Vestamar History Processor - Vestamar for Unix\r\nDate        News Event\r\n" + std::string(61, '\xC4') + "\r\n";
const char kPrinterError[] =
    "\nERROR!\n\nPlease check the printer, make sure it is connected properly,\n"
    "that there is enough paper, and that it is on and on-line.\n\n";

class Vs6hisJobs : public vstest::ProgramTest {
 protected:
  // A spooler that keeps what it is sent, one file per job, and notes which
  // listing files were there when the job began.
  void RecordingLp() const {
    // clang-format off
    Tool("lp",
         "n=$(ls " + vstest::ShellQuote((base_ / "jobs").string()) + " 2>/dev/null | wc -l)\n"
         "mkdir -p " + vstest::ShellQuote((base_ / "jobs").string()) + "\n"
         "ls NEWSHIS.* > " + vstest::ShellQuote((base_ / "listings_at_print").string()) + " 2>/dev/null\n"
         "cat > " + vstest::ShellQuote((base_ / "jobs").string()) + "/job$n\n");
    // clang-format on
  }
  // The fixed date makes the purge ages predictable. Tools() comes first so that the recording lp
  // wins over an installed one; the system folders stay because the script itself needs ls, wc,
  // mkdir and cat.
  RunOptions WithTools() const {
    return RunOptions().Date("1995-03-15 12:00:00").Path(Tools().string() + ":/usr/bin:/bin");
  }
  std::vector<std::string> Jobs() const {
    std::vector<std::string> jobs;
    // No folder means nothing was printed; directory_iterator would throw on it.
    if (!fs::exists(base_ / "jobs")) return jobs;
    std::vector<fs::path> files;
    for (const auto& e : fs::directory_iterator(base_ / "jobs")) files.push_back(e.path());
    // Directory order is unspecified. Sorting by name gives the order of printing for job0 to
    // job9.
    std::sort(files.begin(), files.end());
    for (const auto& f : files) jobs.push_back(vstest::ReadFile(f));
    return jobs;
  }
};

TEST_F(Vs6hisJobs, ListingFilesOfAnEmptyHistory) {
  Write("vs6his.dat", "");
  const auto r = Run("vs6his", "/W");
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.out, "") << "the listings say nothing";
  // The bold set by the first sequence stays on, so the later 37 and 31 mean bright white and
  // bright red. The AVT listing below says the same with whole attribute bytes: 08, 0F and 0C.
  const std::string ansiHead =
      "\x1B[1;30mVestamar History Processor - Vestamar for Unix\r\n\x1B[37mDate        News Event\r\n\x1B[31m" +
      std::string(61, '\xC4') + "\r\n";
  // Both coloured listings close with a switch back to grey and one space, without a line end; the
  // plain one has neither.
  EXPECT_EQ(Read("NEWSHIS.ANS"), ansiHead + "\x1B[0;40;37m ");
  // clang-format off
  EXPECT_EQ(Read("NEWSHIS.AVT"), "\x16\x01\x08Vestamar History Processor - Vestamar for Unix\r\n"
                                 "\x16\x01\x0F" "Date        News Event\r\n\x16\x01\x0C" +
                                     std::string(61, '\xC4') + "\r\n\x16\x01\x07 ");
  // clang-format on
  EXPECT_EQ(Read("NEWSHIS.ASC"), kHead);
}

TEST_F(Vs6hisJobs, ListingFilesByteForByte) {
  // The '!' fills the record behind the event text, so a listing that ignored the text's length
  // would show it. The second record has an empty text and must still give a line, and the third
  // checks that bytes above 127 pass unchanged.
  Write("vs6his.dat", HistoryRecord(5, 3, 1995, "Files area reorganised", '!') + HistoryRecord(15, 12, 1995, "") +
                          HistoryRecord(1, 1, 2000, "\xC9\xCD\xBB cp437"));
  ASSERT_EQ(Run("vs6his", "/W").exitCode, 0);
  EXPECT_EQ(Read("NEWSHIS.ASC"),
            kHead + " 5- 3-1995  Files area reorganised\r\n15-12-1995  \r\n 1- 1-2000  \xC9\xCD\xBB cp437\r\n");
  const std::string grey = "\x1B[0;40;37m", yellow = "\x1B[1;33m";
  // Skips the head: the grey sequence first follows a line end at the first record, and adding 2
  // steps over that CR and LF.
  EXPECT_EQ(Read("NEWSHIS.ANS").substr(Read("NEWSHIS.ANS").find("\r\n\x1B[0;40;37m") + 2),
            grey + " 5- 3-1995" + yellow + "  Files area reorganised\r\n" + grey + "15-12-1995" + yellow + "  \r\n" +
                grey + " 1- 1-2000" + yellow + "  \xC9\xCD\xBB cp437\r\n" + grey + " ");
  const std::string avt = Read("NEWSHIS.AVT");
  // The head uses attributes 08, 0F and 0C only, so the first 07 marks the start of the records.
  EXPECT_EQ(avt.substr(avt.find("\x16\x01\x07")),
            "\x16\x01\x07 5- 3-1995\x16\x01\x0E  Files area reorganised\r\n\x16\x01\x07"
            "15-12-1995\x16\x01\x0E  \r\n"
            "\x16\x01\x07 1- 1-2000\x16\x01\x0E  \xC9\xCD\xBB cp437\r\n\x16\x01\x07 ");
}

TEST_F(Vs6hisJobs, ListingTwiceIsIdenticalAndReplacesOldFiles) {
  Write("vs6his.dat", HistoryRecord(5, 3, 1995, "a") + HistoryRecord(6, 3, 1995, "b"));
  // Longer than the new listing, so that old text left behind the new end would show. The
  // lower-case name must be reused, not joined by a second file in capitals; the list of names at
  // the end checks that.
  Write("newshis.asc", "an old listing in lower case, much longer than the new one ...............");
  ASSERT_EQ(Run("vs6his", "/W").exitCode, 0);
  const std::string ans = Read("NEWSHIS.ANS"), avt = Read("NEWSHIS.AVT"), asc = Read("newshis.asc");
  EXPECT_EQ(asc, kHead + " 5- 3-1995  a\r\n 6- 3-1995  b\r\n");
  ASSERT_EQ(Run("vs6his", "-w").exitCode, 0);
  EXPECT_EQ(Read("NEWSHIS.ANS"), ans);
  EXPECT_EQ(Read("NEWSHIS.AVT"), avt);
  EXPECT_EQ(Read("newshis.asc"), asc);
  EXPECT_EQ(Names(), (std::vector<std::string>{"NEWSHIS.ANS", "NEWSHIS.AVT", "newshis.asc", "vs6his.dat"}));
}

TEST_F(Vs6hisJobs, AFailedListingStopsTheRunAndLeavesTheOldFileWhole) {
  std::string history;
  // Each ANSI line takes 91 bytes: 10 for grey, 10 for the date, 7 for yellow, 2 spaces, 60 of
  // text and the line end. 300 of them make 27,300 bytes, well past the limit of 8 KB.
  for (int i = 0; i < 300; ++i) history += HistoryRecord(5, 3, 1995, std::string(60, 'e'));
  Write("vs6his.dat", history);
  Write("NEWSHIS.ANS", "old ans");
  RunOptions o;
  o.fileSizeLimitKb = 8;  // the ANSI listing needs some 26 KB
  const auto r = Run("vs6his", "/W /P", o);
  EXPECT_NE(r.exitCode, 0);
  // Shells report death by signal as 128 and up, so a lower code means the program met the limit
  // and ended by itself.
  EXPECT_LT(r.exitCode, 128);
  EXPECT_NE(r.out.find("NEWSHIS.ANS"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find(std::to_string(r.exitCode)), std::string::npos) << r.out;
  EXPECT_EQ(Read("NEWSHIS.ANS"), "old ans");
  EXPECT_EQ(Names(), (std::vector<std::string>{"NEWSHIS.ANS", "vs6his.dat"})) << "no temporary left, no AVT or ASC";
}

// The three listings are made side by side on threads of their own; where no
// thread can be started (a user at its limit of processes), they are made all
// the same, byte for byte as otherwise.
TEST_F(Vs6hisJobs, ListingsWhereNoThreadCanBeStarted) {
  if (geteuid() != 0) GTEST_SKIP() << "running as another user needs root";
  std::string history;
  // More records than one block of the reader holds.
  for (int i = 0; i < 15000; ++i) history += HistoryRecord(i % 28 + 1, i % 12 + 1, 1995, "Item " + std::to_string(i));
  Write("vs6his.dat", history);
  ASSERT_EQ(Run("vs6his", "/W").exitCode, 0);
  const std::string ans = Read("NEWSHIS.ANS"), avt = Read("NEWSHIS.AVT"), asc = Read("NEWSHIS.ASC");
  // Without this the comparison below could pass on the files of the first run.
  for (const char* name : {"NEWSHIS.ANS", "NEWSHIS.AVT", "NEWSHIS.ASC"}) fs::remove(File(name));
  // A user of its own, allowed no process beyond the one it runs. (The leak
  // checker of a sanitizer build needs a thread of its own at the end.)
  fs::permissions(base_, fs::perms::owner_all | fs::perms::others_exec);
  // The other user may only pass through base_, but must be able to create files in the working
  // folder.
  fs::permissions(dir(), fs::perms::all);
  RunOptions o;
  // Root is exempt from the process limit, hence the change of user first. The limit counts all
  // processes of a user, so the number must be one that nothing else runs under. setpriv and
  // prlimit each replace themselves with the next command, which leaves the program as the single
  // process allowed. The ASAN_OPTIONS expansion keeps options already set and adds the colon only
  // when there are some.
  o.through =
      "env ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0\" "
      "setpriv --reuid=61234 --regid=61234 --clear-groups prlimit --nproc=1";
  const auto r = Run("vs6his", "/W", o);
  ASSERT_EQ(r.exitCode, 0) << r.out;
  EXPECT_EQ(Read("NEWSHIS.ANS"), ans);
  EXPECT_EQ(Read("NEWSHIS.AVT"), avt);
  EXPECT_EQ(Read("NEWSHIS.ASC"), asc);
}

TEST_F(Vs6hisJobs, ListingThatCannotBeReplacedGivesItsDosError) {
  Write("vs6his.dat", HistoryRecord(5, 3, 1995, "a"));
  Write("NEWSHIS.ANS", "old ans");
  // A file cannot be renamed over a folder, so this one listing fails while the other two could be
  // put in place.
  fs::create_directory(File("NEWSHIS.AVT"));
  const auto r = Run("vs6his", "/W");
  EXPECT_NE(r.exitCode, 0);
  EXPECT_NE(r.out.find("NEWSHIS.AVT"), std::string::npos) << r.out;
  std::vector<std::string> lines;
  std::istringstream text(r.out);
  for (std::string line; std::getline(text, line);)
    if (!line.empty()) lines.push_back(line);
  // Blank lines were dropped above, so this counts only lines with text.
  ASSERT_EQ(lines.size(), 2u) << "ERROR! and one line:\n" << r.out;
  EXPECT_EQ(lines[0], "ERROR!");
  EXPECT_NE(lines[1].find(std::to_string(r.exitCode)), std::string::npos) << r.out;
  EXPECT_EQ(Read("NEWSHIS.ANS"), "old ans") << "the three listings are replaced together or not at all";
  EXPECT_FALSE(Exists("NEWSHIS.ASC"));
  EXPECT_EQ(Names(), (std::vector<std::string>{"NEWSHIS.ANS", "NEWSHIS.AVT", "vs6his.dat"}));
}

TEST_F(Vs6hisJobs, PrintoutIsTheAsciiListingInOneJob) {
  RecordingLp();
  Write("vs6his.dat",
        HistoryRecord(5, 3, 1995, "Files area reorganised", '!') + HistoryRecord(15, 12, 1995, "") + "partial");
  const auto r = Run("vs6his", "/P", WithTools());
  EXPECT_EQ(r.exitCode, 0) << r.out;
  EXPECT_EQ(r.out, "");
  // The 7 bytes of "partial" are less than a record and must not reach the printer.
  const auto jobs = Jobs();
  ASSERT_EQ(jobs.size(), 1u);
  EXPECT_EQ(jobs[0], kHead + " 5- 3-1995  Files area reorganised\r\n15-12-1995  \r\n") << "no page eject";
}

TEST_F(Vs6hisJobs, PrintoutOfAnEmptyHistoryIsTheHead) {
  RecordingLp();
  Write("vs6his.dat", "");
  ASSERT_EQ(Run("vs6his", "/P", WithTools()).exitCode, 0);
  EXPECT_EQ(Jobs(), std::vector<std::string>{kHead});
}

// A printout is one job: however many of its writes are lost, the operator is
// told once, and a missing spooler is named with the package that brings it.
TEST_F(Vs6hisJobs, NoPrinterIsToldOncePerPrintoutNamingThePackage) {
  Write("vs6his.dat", HistoryRecord(5, 3, 1995, "a") + HistoryRecord(6, 3, 1995, "b"));
  for (const char* args : {"/P /W", "--quiet /P /W"}) {
    SCOPED_TRACE(args);
    // PATH holds only the tools folder, where this test puts no lp, so a spooler installed on the
    // machine is not used.
    const auto r = Run("vs6his", args, RunOptions().Path(Tools().string()));
    // A printout that fails does not fail the run, and --quiet does not silence its message.
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.Count("ERROR!"), 1) << r.out;
    EXPECT_EQ(r.Count("vs6his: Nothing was printed: the print spooler lp was not found on PATH\n"
                      "vs6his: (it comes with the package cups-client)."),
              1)
        << r.out;
    EXPECT_EQ(r.Count(kPrinterError), 0) << "the printer's own check list does not apply";
    EXPECT_TRUE(Exists("NEWSHIS.ASC"));
  }
}

TEST_F(Vs6hisJobs, SpoolerThatFailsAtOnceIsReportedOnceAndTheRunGoesOn) {
  Tool("lp", "exit 1\n");
  // Some 230 KB of printout: far more than a pipe holds, so once the spooler
  // is gone most writes fail; the printout is still one message.
  const int kRecords = 10000;
  std::string history;
  for (int i = 0; i < kRecords; ++i) history += HistoryRecord(5, 3, 1995, std::string("event ") + std::to_string(i));
  Write("vs6his.dat", history);
  const auto r = Run("vs6his", "/P /W", WithTools());
  EXPECT_EQ(r.exitCode, 0);
  // Compares the whole output, so a second message or any other line would fail.
  EXPECT_EQ(r.out, kPrinterError);
  EXPECT_TRUE(Exists("NEWSHIS.ASC")) << "the listings before the printing are done";
}

TEST_F(Vs6hisJobs, JobsRunInTheirOrderWhateverTheSwitches) {
  RecordingLp();
  // On 15 March 1995 these are 73 and 5 days old, so /D30 drops the first and keeps the second.
  const std::string old1 = HistoryRecord(1, 1, 1995, "old one"), young = HistoryRecord(10, 3, 1995, "young");
  for (const char* args : {"/P /W /D30", "/D30 /P /W", "/W /D30 /P"}) {
    // Each round starts afresh: the purge has rewritten the history, and leftover jobs or listings
    // would hide a wrong order.
    fs::remove_all(base_ / "jobs");
    for (const char* f : {"NEWSHIS.ANS", "NEWSHIS.AVT", "NEWSHIS.ASC"}) fs::remove(File(f));
    Write("vs6his.dat", old1 + young);
    const auto r = Run("vs6his", args, WithTools());
    EXPECT_EQ(r.exitCode, 0) << args << "\n" << r.out;
    // The size counts the records before the purge, hence 2 although one is left.
    EXPECT_EQ(r.out, "The # of days inbetween is = 73\nThe # of days inbetween is = 5\nSize : 2\n") << args;
    const std::string asc = Read("NEWSHIS.ASC");
    EXPECT_EQ(asc, kHead + "10- 3-1995  young\r\n") << "the listing shows what the purge kept: " << args;
    EXPECT_EQ(Jobs(), std::vector<std::string>{asc}) << args;
    EXPECT_EQ(vstest::ReadFile(base_ / "listings_at_print"), "NEWSHIS.ANS\nNEWSHIS.ASC\nNEWSHIS.AVT\n")
        << "printing comes after the listings: " << args;
  }
}

}  // namespace
