/*
 * Checks that a Printer hands its bytes to the lp command found on PATH, one run of lp per job,
 * and tells a missing lp from one that fails. The fixture puts shell scripts in lp's place: one
 * stores what it reads in numbered files, which the tests read back, while others exit early or
 * with an error. PATH belongs to the whole process, so it is set before a job's first Write and
 * restored after each test.
 */
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/printer.h"
#include "support/open_descriptors.h"
#include "support/stand_in_command.h"
#include "temp_dir.h"

namespace platform::testing {
namespace {

namespace fs = std::filesystem;

// A stand-in `lp` first on PATH that keeps each job's input in a file of its own.
class PrinterTest : public TempDirTest {
 protected:
  void SetUp() override {
    TempDirTest::SetUp();
    // Copied into a string, since a later setenv may invalidate the pointer from getenv.
    oldPath_ = getenv("PATH") ? getenv("PATH") : "";
    fs::create_directory("bin");
    fs::create_directory("jobs");
  }
  void TearDown() override {
    setenv("PATH", oldPath_.c_str(), 1);
    TempDirTest::TearDown();
  }
  void InstallLp(const std::string& body) {
    support::WriteStandInCommand("bin/lp", body + "\n");
    // Built from the saved PATH, so a second call does not lengthen it. The old folders stay
    // because the scripts need cat, ls and wc.
    UsePath((dir_ / "bin").string() + ":" + oldPath_);
  }
  static void UsePath(const std::string& path) { setenv("PATH", path.c_str(), 1); }
  std::string RecordingLp() const {
    const std::string jobs = (dir_ / "jobs").string();
    // The number is the count of files already there, taken before cat's output file is made: job0
    // in an empty folder, then job1. Jobs running at the same time could take the same number.
    return "n=$(ls '" + jobs + "' | wc -l)\ncat > '" + jobs + "/job'$n";
  }
  std::vector<std::string> Jobs() const {
    std::vector<std::string> out;
    for (int n = 0; fs::exists(dir_ / "jobs" / ("job" + std::to_string(n))); ++n)
      out.push_back(ReadFile((dir_ / "jobs" / ("job" + std::to_string(n))).string()));
    return out;
  }

  std::string oldPath_;
};

TEST_F(PrinterTest, OneJobPerPrintoutWithTheBytesRaw) {
  InstallLp(RecordingLp());
  // The length is given because the text holds a zero byte, where a plain C string would end.
  const std::string raw("Line 1\r\n\x1b[1m\xc4\xcd\x00\x01\x0c", 16);
  Printer p;
  EXPECT_TRUE(p.Write(raw));
  EXPECT_TRUE(p.Write("more\r\n"));
  EXPECT_TRUE(p.EndJob());
  EXPECT_TRUE(p.Write("second"));
  EXPECT_TRUE(p.EndJob());
  EXPECT_TRUE(p.EndJob());  // no job in progress: nothing to do
  EXPECT_EQ(Jobs(), (std::vector<std::string>{raw + "more\r\n", "second"}));
}

TEST_F(PrinterTest, NothingIsStartedUntilSomethingIsPrinted) {
  InstallLp(RecordingLp());
  { Printer p; }
  // Even an lp run without any input would leave an empty job0 here.
  EXPECT_TRUE(Jobs().empty());
}

TEST_F(PrinterTest, DestroyingThePrinterEndsTheJob) {
  InstallLp(RecordingLp());
  {
    Printer p;
    EXPECT_TRUE(p.Write("last words"));
  }
  // Read straight after the block, so the destructor has to wait until lp has finished.
  EXPECT_EQ(Jobs(), (std::vector<std::string>{"last words"}));
}

TEST_F(PrinterTest, NoLpOnThePath) {
  struct Case {
    const char* name;
    std::function<void()> setUp;
  };
  const Case cases[] = {
      {"no lp anywhere", [this] { UsePath((dir_ / "bin").string()); }},
      {"lp not executable",
       [this] {
         WriteFile("bin/lp", "#!/bin/sh\ncat >/dev/null\n");
         chmod("bin/lp", 0644);
         UsePath((dir_ / "bin").string());
       }},
      {"lp a folder",
       [this] {
         // Removes the file the row before left behind, so these rows depend on their order.
         fs::remove("bin/lp");
         fs::create_directory("bin/lp");
         UsePath((dir_ / "bin").string());
       }},
  };
  for (const Case& c : cases) {
    c.setUp();
    Printer p;
    EXPECT_FALSE(p.Write("x")) << c.name;
    EXPECT_FALSE(p.Write("y")) << c.name;
    EXPECT_FALSE(p.EndJob()) << c.name;
    EXPECT_EQ(p.LastJobProblem(), PrintProblem::NoSpooler) << c.name;
    EXPECT_FALSE(p.Write("z")) << c.name;  // the next job tries again, and fails again
  }
}

TEST_F(PrinterTest, AnLpThatEndsEarlyFailsTheJobAndDoesNotKillUs) {
  // The writes go into a closed pipe (SIGPIPE) or find lp gone.
  InstallLp("exit 3");
  Printer p;
  // As much as a Linux pipe holds by default, so an lp that reads nothing is soon noticed. The
  // limit of 1000 only keeps the loop from running forever.
  const std::string chunk(65536, 'x');
  int writes = 0;
  while (writes < 1000 && p.Write(chunk)) ++writes;
  EXPECT_LT(writes, 1000);
  EXPECT_FALSE(p.Write("more"));  // a failed job stays failed
  EXPECT_FALSE(p.EndJob());
  EXPECT_EQ(p.LastJobProblem(), PrintProblem::SpoolerFailed) << "lp was there";
  // The next printout is a new job with a working lp.
  InstallLp(RecordingLp());
  EXPECT_TRUE(p.Write("ok"));
  EXPECT_TRUE(p.EndJob());
  EXPECT_EQ(p.LastJobProblem(), PrintProblem::None);
  EXPECT_EQ(Jobs(), (std::vector<std::string>{"ok"}));
}

TEST_F(PrinterTest, LpReportingFailureAtTheEnd) {
  // This lp reads all its input, so only its exit status, known once the job ends, shows the
  // failure.
  InstallLp("cat >/dev/null; exit 1");
  Printer p;
  EXPECT_TRUE(p.Write("all of it"));
  EXPECT_FALSE(p.EndJob());
  EXPECT_EQ(p.LastJobProblem(), PrintProblem::SpoolerFailed);
}

TEST_F(PrinterTest, AJobLetsGoOfItsPipeHoweverItEnds) {
  struct Case {
    const char* what;
    std::string lp;  // "" for none on the path
    bool printed;
  };
  const Case cases[] = {
      {"printed", RecordingLp(), true},
      {"lp ends before it has read", "exit 3", false},
      {"lp reports a failure at the end", "cat >/dev/null; exit 1", false},
      {"no lp", "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.lp.empty()) {
      UsePath((dir_ / "empty").string());
    } else {
      InstallLp(c.lp);
    }
    const size_t before = support::OpenDescriptors();
    {
      Printer p;
      const std::string chunk(65536, 'x');
      for (int i = 0; i < 8 && p.Write(chunk); ++i) {}
      EXPECT_EQ(p.EndJob(), c.printed);
      EXPECT_EQ(support::OpenDescriptors(), before) << "after the job";
      // No EndJob follows, so the destructor has to let go of this job's pipe.
      p.Write("a job the printer's end ends");
    }
    EXPECT_EQ(support::OpenDescriptors(), before) << "after the printer";
  }
}

TEST_F(PrinterTest, Lpt1IsOnePrinter) { EXPECT_EQ(&Lpt1(), &Lpt1()); }

}  // namespace
}  // namespace platform::testing
