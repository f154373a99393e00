// The three programs as a Unix user, a script and cron meet them: --help,
// --version and unknown long options, answered before any file is touched;
// stops told on stderr; --quiet runs; one message per lost printout. Each
// run is a whole program in a board folder of its own, stdout and stderr kept
// apart, no terminal.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "common/config_file.h"
#include "common/history_file.h"
#include "common/news_file.h"
#include "support/file_bytes.h"
#include "support/shell.h"
#include "support/stand_in_command.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using support::ReadFile;
using support::ShellQuote;
using support::WriteFile;

struct Outcome {
  int code = -1;
  std::string out, err;
};

template <size_t N>
std::string Bytes(const std::array<uint8_t, N>& a) {
  return std::string(reinterpret_cast<const char*>(a.data()), a.size());
}

std::string History(int day, int month, int year, const std::string& event) {
  common::HistoryEntry e;
  e.Day = static_cast<uint16_t>(day);
  e.Month = static_cast<uint16_t>(month);
  e.Year = static_cast<uint16_t>(year);
  e.Event = event;
  return Bytes(e.Encode());
}

std::string NewsItem(const std::string& header) {
  common::NewsItem item;
  item.HeaderColour = 14;
  item.LineColour = 7;
  item.TextColour = 7;
  item.Header = header;
  item.Day = 1;
  item.Month = 3;
  item.Year = 1995;
  item.Lines[0] = "Text of " + header;
  return Bytes(item.Encode());
}

// Every name with its bytes and its change time: what "no file touched" means.
using Snapshot = std::map<std::string, std::string>;

class CommandLineTest : public ::testing::Test {
 protected:
  void SetUp() override { fs::create_directory(board_); }

  fs::path B(const std::string& name) const { return board_ / name; }
  void Put(const std::string& name, const std::string& bytes) const { WriteFile(B(name), bytes); }

  // A board on which every program has work to do: the editor would write
  // bulletins and save vs6.dat, the history processor would purge and list,
  // the converter would convert.
  // The board's folder made anew, with FullBoard's files.
  void NewBoard() const {
    fs::remove_all(board_);
    fs::create_directory(board_);
    FullBoard();
  }
  void FullBoard(bool printerOn = false) const {
    std::string config = ReadFile(fs::path(VS_SHARE_DIR) / "config.dat");
    config[114] = printerOn ? 1 : 0;  // PrinterOutput
    Put("config.dat", config);
    Put("vs6.hlp", ReadFile(fs::path(VS_SOURCE_DIR) / "data" / "vs6.hlp"));
    Put("vs6.dat", NewsItem("One") + NewsItem("Two"));
    Put("vs6his.dat", History(1, 1, 1995, "old") + History(10, 3, 1995, "young"));
    Put("vs5.dat", std::string(1230, '\0'));
  }

  Snapshot Take() const {
    Snapshot s;
    for (const auto& e : fs::directory_iterator(board_)) {
      struct stat st {};
      stat(e.path().c_str(), &st);
      s[e.path().filename().string()] =
          ReadFile(e.path()) + "|" + std::to_string(st.st_ctim.tv_sec) + "." + std::to_string(st.st_ctim.tv_nsec);
    }
    return s;
  }

  // Runs "<program> <args>" in the board, on 15 March 1995, with PATH as given
  // (a folder without lp by default) and stdin from `input`.
  Outcome Run(const std::string& program, const std::string& args, const std::string& input = "",
              const std::string& path = "/usr/bin:/bin") const {
    WriteFile(root_ / "in", input);
    const std::string script =
        "cd " + ShellQuote(board_.string()) + " || exit 99; export PATH=" + ShellQuote(path) + "; exec " +
        ShellQuote(VS_SOURCE_DIR "/tests/support/fixed_date") + " '1995-03-15 12:00:00' timeout 20 " +
        ShellQuote(std::string(VS_BIN_DIR) + "/" + program) + " " + args + " < " + ShellQuote((root_ / "in").string()) +
        " > " + ShellQuote((root_ / "out").string()) + " 2> " + ShellQuote((root_ / "err").string());
    Outcome o;
    o.code = support::RunBash(script);
    o.out = ReadFile(root_ / "out");
    o.err = ReadFile(root_ / "err");
    return o;
  }

  // A PATH whose first folder has no lp (and /usr/bin is left out, which may
  // hold one on a machine with CUPS): the commands that start the program on
  // its day are found here.
  std::string PathWithoutLp() const {
    const fs::path tools = root_ / "tools";
    fs::create_directories(tools);
    for (const char* tool : {"timeout", "ls", "head"}) fs::create_symlink(fs::path("/usr/bin") / tool, tools / tool);
    return tools.string();
  }

  support::TempDir temp_{"vs_cli"};
  const fs::path root_ = temp_.path();
  const fs::path board_ = root_ / "board";
};

int Lines(const std::string& s) {
  int n = 0;
  for (const char c : s) n += c == '\n';
  return n;
}

// --help and --version answer on stdout with exit 0, an unknown long option in
// one line on stderr with exit 2; none of them reads or writes a file, whatever
// DOS switches stand beside them.
TEST_F(CommandLineTest, LongOptionsAreAnsweredBeforeAnyFileIsTouched) {
  struct Case {
    const char* program;
    const char* args;
    int code;
    const char* outHas;  // nullptr: stdout empty
    const char* errHas;  // nullptr: stderr empty
  };
  const Case cases[] = {
      {"vs6", "--help", 0, "/L<file>", nullptr},
      {"vs6", "/W --help", 0, "--quiet", nullptr},
      {"vs6", "--version", 0, "vs6 (Vestamar for Unix) 6.22\n", nullptr},
      {"vs6", "--frobnicate", 2, nullptr, "vs6: unknown option '--frobnicate'; 'vs6 --help' lists the options\n"},
      {"vs6", "/W /D --nope", 2, nullptr, "'--nope'"},
      {"vs6", "--", 2, nullptr, "'--'"},
      // A title-setting sequence in the word is shown, never sent.
      {"vs6", "$'--\\e]0;pwned\\a'", 2, nullptr, "'--\\x1B]0;pwned\\x07'"},
      {"vs6his", "--help", 0, "/Dxx", nullptr},
      {"vs6his", "/D30 /W --version", 0, "vs6his (Vestamar for Unix) 6.22\n", nullptr},
      {"vs6his", "--W", 2, nullptr, "vs6his: unknown option '--W'; 'vs6his --help' lists the options\n"},
      {"vs6his", "/D30 --help=all", 2, nullptr, "'--help=all'"},
      {"vs5to6", "--help", 0, "vs5.dat", nullptr},
      {"vs5to6", "--version", 0, "vs5to6 (Vestamar for Unix) 6.22\n", nullptr},
      {"vs5to6", "--quiet --help", 0, "--quiet", nullptr},
      {"vs5to6", "--anything", 2, nullptr, "'--anything'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.program) + " " + c.args);
    NewBoard();
    fs::remove(B("vs6.dat"));  // so that vs5to6 would convert without asking
    const Snapshot before = Take();
    // "o" would answer the converter's question, "y" the delete-all question.
    const Outcome o = Run(c.program, c.args, "oy");
    EXPECT_EQ(o.code, c.code);
    if (c.outHas == nullptr) {
      EXPECT_EQ(o.out, "");
    } else {
      EXPECT_NE(o.out.find(c.outHas), std::string::npos) << o.out;
    }
    if (c.errHas == nullptr) {
      EXPECT_EQ(o.err, "");
    } else {
      EXPECT_NE(o.err.find(c.errHas), std::string::npos) << o.err;
      EXPECT_EQ(Lines(o.err), 1) << o.err;
    }
    EXPECT_TRUE(Take() == before) << "a file was written, changed or removed";
  }
}

// --help says what a newcomer needs: the DOS switches, the long options, the
// files, where the shipped files are, and the manual pages.
TEST_F(CommandLineTest, HelpNamesSwitchesOptionsFilesShippedFilesAndManualPages) {
  struct Case {
    const char* program;
    std::vector<std::string> mentions;
  };
  const Case cases[] = {
      {"vs6",
       {"/L<file>",
        "/?",
        "/W",
        "/V",
        "/D",
        "--quiet",
        "--help",
        "--version",
        "config.dat",
        "vs6.hlp",
        "vs6.dat",
        "vs6his.dat",
        "share/vestamar/",
        "cp ",
        "vs6(1)",
        "vsnews(1)",
        "vestamar(5)",
        "Exit codes",
        "75 the board",
        "with no\nterminal, only the switches /W and /D run"}},
      {"vs6his",
       {"/W", "/P", "/Dxx", "--quiet", "--help", "--version", "vs6his.dat", "temp.dat", "NEWSHIS.ANS",
        "share/vestamar/", "vs6his(1)", "vsnews(1)", "vestamar(5)", "Exit codes", "no job given"}},
      {"vs5to6",
       {"--help", "--version", "--quiet", "vs5.dat", "vs6.dat", "share/vestamar/", "vs5to6(1)", "vsnews(1)",
        "Exit codes", "75 the board"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.program);
    const Outcome o = Run(c.program, "--help");
    for (const std::string& m : c.mentions) EXPECT_NE(o.out.find(m), std::string::npos) << m << "\n" << o.out;
    // Every line fits an 80-column terminal.
    size_t start = 0;
    for (size_t end = o.out.find('\n'); end != std::string::npos; start = end + 1, end = o.out.find('\n', start))
      EXPECT_LE(end - start, 79u) << o.out.substr(start, end - start);
  }
}

// -h is the DOS switch H: for the history processor a usage letter, shown on
// stdout; with no job beside it the run did nothing, which stderr and the
// exit code say.
TEST_F(CommandLineTest, DashHStaysTheDosSwitch) {
  FullBoard();
  const Outcome o = Run("vs6his", "-h");
  EXPECT_EQ(o.code, 2);
  EXPECT_NE(o.out.find("Vestamar History processor  1.0"), std::string::npos) << o.out;
  EXPECT_EQ(o.out.find("--version"), std::string::npos) << "the DOS usage, not --help";
  EXPECT_NE(o.err.find("vs6his: no job given"), std::string::npos) << o.err;
}

// What a script or cron line gets wrong (a slash forgotten, a wrong letter, a
// stray word) ends with the usage code 2 and a word on stderr, and touches no
// file: never the exit 0 of a job done. No terminal on either side here.
TEST_F(CommandLineTest, MistakenCommandLinesAreUsageErrorsAndTouchNothing) {
  struct Case {
    const char* program;
    const char* args;
    const char* errHas;
  };
  const char* const kVs6 =
      "vs6: the editor's menus need a terminal; without one, use a batch switch:\n"
      "vs6: /W writes the bulletins, /D deletes all items ('vs6 --help').\n";
  const Case cases[] = {
      {"vs6", "", kVs6},
      {"vs6", "W", kVs6},
      {"vs6", "/X", kVs6},
      {"vs6", "foo", kVs6},
      {"vs6", "/Lnews.dat", kVs6},
      {"vs6", "--quiet", kVs6},
      {"vs6his", "", "vs6his: no job given"},
      {"vs6his", "/X", "vs6his: no job given"},
      {"vs6his", "W", "vs6his: no job given"},
      {"vs5to6", "-h", "vs5to6: unexpected argument '-h'"},
      {"vs5to6", "/?", "vs5to6: unexpected argument '/?'"},
      {"vs5to6", "extra", "vs5to6: unexpected argument 'extra'"},
      {"vs5to6", "--quiet extra", "'extra'"},
      {"vs5to6", "$'x\\x7f\\xc2\\x9b'", "'x\\x7F\\u009B'"},  // shown as text, never sent as controls
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.program) + " " + c.args);
    NewBoard();
    fs::remove(B("vs6.dat"));  // so that vs5to6 would convert without asking
    Put("vs6.dat.keep", NewsItem("One"));
    const Snapshot before = Take();
    const Outcome o = Run(c.program, c.args, "oyq");
    EXPECT_EQ(o.code, 2);
    EXPECT_NE(o.err.find(c.errHas), std::string::npos) << o.err;
    EXPECT_EQ(o.out.find("ERROR"), std::string::npos) << o.out;
    EXPECT_TRUE(Take() == before) << "a file was written, changed or removed";
  }
  // What a question asks for is answered all the same: /? alone shows the
  // history processor's usage and ends well.
  NewBoard();
  const Outcome usage = Run("vs6his", "/?");
  EXPECT_EQ(usage.code, 0);
  EXPECT_NE(usage.out.find("/Dxx"), std::string::npos) << usage.out;
  EXPECT_EQ(usage.err, "");
}

// A message that ends the run with a non-zero code goes to stderr, so a script
// that keeps or drops stdout still learns why, and the lines the DOS programs
// did not have name the program, so a cron mail of several says which one
// stopped; a run that ends well says nothing on stderr.
TEST_F(CommandLineTest, StopsAreToldOnStderrAndEverythingElseOnStdout) {
  struct Case {
    const char* name;
    const char* program;
    const char* args;
    std::vector<std::string> remove;  // from the full board
    int code;
    std::vector<std::string> errHas;
  };
  const Case cases[] = {
      {"vs6 without config.dat",
       "vs6",
       "/W",
       {"config.dat"},
       1,
       {"ERROR!", "\nConfig.dat configuration file not found!\nvs6: to start a new board here", "\n  cp /",
        "share/vestamar/config.dat /", "share/vestamar/vs6.hlp .\n"}},
      {"vs6 without vs6.hlp",
       "vs6",
       "",
       {"vs6.hlp"},
       1,
       {"ERROR!", "The Help file was not found!!!", "vs6: to start a new board here", "share/vestamar/vs6.hlp ."}},
      {"vs6 /V without a terminal",
       "vs6",
       "/V",
       {},
       2,
       {"vs6: /V shows the bulletins on a terminal, and there is none here.\n"}},
      {"vs6his without history", "vs6his", "/W", {"vs6his.dat"}, 2, {"ERROR!", "The History file could not be found"}},
      {"vs6his /D out of range", "vs6his", "/D9 /W", {}, 1, {"ERROR!", "between", "10 and 360"}},
      {"vs6his /D and its number apart",
       "vs6his",
       "/D 30 /W",
       {},
       1,
       {"vs6his: the number of days goes right after /D, with no blank: /D30.\n\nERROR!", "between"}},
      {"vs5to6 without vs5.dat", "vs5to6", "", {"vs5.dat"}, 1, {"ERROR!!!", "VS5.DAT was not found"}},
      {"vs6his listing in the way", "vs6his", "/W", {}, 5, {"ERROR!\nvs6his: Runtime error 5", "(NEWSHIS.ANS)"}},
      {"vs6 bulletin in the way", "vs6", "/W", {}, 5, {"ERROR!\nvs6: Runtime error 5", "(NEWS.ANS)"}},
      {"vs6 /W ends well", "vs6", "/W", {}, 0, {}},
      {"vs6his /D30 /W ends well", "vs6his", "/D30 /W", {}, 0, {}},
      {"vs5to6 converts", "vs5to6", "", {"vs6.dat"}, 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NewBoard();
    for (const std::string& f : c.remove) fs::remove(B(f));
    if (std::string(c.name) == "vs6his listing in the way") fs::create_directory(B("NEWSHIS.ANS"));
    if (std::string(c.name) == "vs6 bulletin in the way") fs::create_directory(B("NEWS.ANS"));
    const Outcome o = Run(c.program, c.args);
    EXPECT_EQ(o.code, c.code) << o.out << o.err;
    for (const std::string& m : c.errHas) EXPECT_NE(o.err.find(m), std::string::npos) << m << "\n" << o.err;
    if (c.errHas.empty()) {
      EXPECT_EQ(o.err, "");
    }
    EXPECT_EQ(o.out.find("ERROR"), std::string::npos) << o.out;
  }
}

// --quiet leaves out every progress line: a run that ends well prints nothing
// at all, a run that fails prints its error, and the exit codes stay.
TEST_F(CommandLineTest, QuietRunsPrintNothingButErrors) {
  FullBoard();
  const Outcome loud = Run("vs6his", "/D30 /W");
  EXPECT_NE(loud.out.find("The # of days inbetween is = "), std::string::npos) << loud.out;
  EXPECT_NE(loud.out.find("Size : 2"), std::string::npos) << loud.out;

  struct Case {
    const char* name;
    const char* program;
    const char* args;
    const char* input;
    std::vector<std::string> remove;
    int code;
    const char* errHas;  // nullptr: nothing on stderr either
  };
  const Case cases[] = {
      {"purge and listings", "vs6his", "--quiet /D30 /W", "", {}, 0, nullptr},
      {"purge, option last", "vs6his", "/D30 /W --quiet", "", {}, 0, nullptr},
      {"bad purge limit", "vs6his", "--quiet /D5", "", {}, 1, "10 and 360"},
      {"no history", "vs6his", "--quiet /W", "", {"vs6his.dat"}, 2, "could not be found"},
      {"bulletins", "vs6", "--quiet /W", "", {}, 0, nullptr},
      {"delete all, answered yes", "vs6", "--quiet /D", "y", {}, 0, nullptr},
      {"bulletins without config", "vs6", "--quiet /W", "", {"config.dat"}, 1, "not found"},
      {"conversion", "vs5to6", "--quiet", "", {"vs6.dat"}, 0, nullptr},
      {"conversion without vs5.dat", "vs5to6", "--quiet", "", {"vs6.dat", "vs5.dat"}, 1, "VS5.DAT was not found"},
      {"conversion cancelled unasked", "vs5to6", "--quiet", "", {}, 2, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NewBoard();
    for (const std::string& f : c.remove) fs::remove(B(f));
    const Outcome o = Run(c.program, c.args, c.input);
    EXPECT_EQ(o.code, c.code);
    EXPECT_EQ(o.out, "");
    if (c.errHas == nullptr) {
      EXPECT_EQ(o.err, "");
    } else {
      EXPECT_NE(o.err.find(c.errHas), std::string::npos) << o.err;
    }
  }
  // The quiet jobs did their work.
  NewBoard();
  ASSERT_EQ(Run("vs6his", "--quiet /D30 /W").code, 0);
  EXPECT_EQ(ReadFile(B("vs6his.dat")), History(10, 3, 1995, "young"));
  EXPECT_TRUE(fs::exists(B("NEWSHIS.ASC")));
  ASSERT_EQ(Run("vs6", "--quiet /W").code, 0);
  EXPECT_NE(ReadFile(B("NEWS.ASC")).find("Two"), std::string::npos);
  ASSERT_EQ(Run("vs6", "--quiet /D", "y").code, 0);
  EXPECT_FALSE(fs::exists(B("vs6.dat")));
  ASSERT_EQ(Run("vs5to6", "--quiet").code, 0);
  EXPECT_EQ(ReadFile(B("vs6.dat")).size(), 1469u);
}

// Without lp on PATH a printout is lost as one job: one message on stderr (a
// cron line that drops stdout still mails it), naming lp and the package that
// brings it, for the editor and the history processor alike, quiet or not; the
// run's other work is done, and its exit code stays 0.
TEST_F(CommandLineTest, MissingSpoolerIsToldOncePerPrintout) {
  struct Case {
    const char* program;
    const char* args;
  };
  for (const Case& c :
       {Case{"vs6", "/W"}, Case{"vs6", "--quiet /W"}, Case{"vs6his", "/P"}, Case{"vs6his", "--quiet /P /W"}}) {
    SCOPED_TRACE(std::string(c.program) + " " + c.args);
    const std::string name(c.program);
    const std::string message = name + ": Nothing was printed: the print spooler lp was not found on PATH\n" + name +
                                ": (it comes with the package cups-client).\n";
    fs::remove_all(board_);
    fs::remove_all(root_ / "tools");
    fs::create_directory(board_);
    FullBoard(/*printerOn=*/true);
    const Outcome o = Run(c.program, c.args, "", PathWithoutLp());
    EXPECT_EQ(o.code, 0);
    size_t count = 0;
    for (size_t at = o.err.find(message); at != std::string::npos; at = o.err.find(message, at + 1)) ++count;
    EXPECT_EQ(count, 1u) << o.err;
    EXPECT_EQ(o.out.find("Nothing was printed"), std::string::npos) << o.out;
    EXPECT_EQ(o.out.find("ERROR"), std::string::npos) << o.out;
  }
}

}  // namespace
