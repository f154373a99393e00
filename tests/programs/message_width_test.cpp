// Every line the four programs print, and every line of their manual pages
// rendered for an 80-column terminal, fits in 80 columns: a cron mail, a
// login shell on the console and a terminal of the DOS size all show it whole.
// The programs are run into every message they have: help, usage, each
// refusal and stop, the terminal's refusals (in a pseudo terminal of the size
// that is refused), the progress lines.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "common/history_file.h"
#include "common/news_file.h"
#include "support/board_files.h"
#include "support/file_bytes.h"
#include "support/shell.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using support::ShellQuote;

constexpr size_t kColumns = 80;

// The columns a line of UTF-8 text takes: one a character (the programs print
// no wide ones), what a terminal makes of a tab.
size_t Columns(const std::string& line) {
  size_t columns = 0;
  for (const char c : line) {
    if (c == '\t') {
      columns = (columns / 8 + 1) * 8;
    } else if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) {
      ++columns;
    }
  }
  return columns;
}

// The lines of the text wider than 80 columns, each with its width; the
// terminal's codes (colours, cursor) and carriage returns taken out first.
std::vector<std::string> WideLines(const std::string& text) {
  static const std::regex codes(
      "\x1B(\\[[0-9;?<>=]*[ -/]*[@-~]|\\][^\x07\x1B]*(\x07|\x1B\\\\)|[()][0-9A-Za-z]|[=>78])");
  const std::string plain = std::regex_replace(text, codes, "");
  std::vector<std::string> wide;
  std::istringstream in(plain);
  for (std::string line; std::getline(in, line);) {
    while (!line.empty() && line.back() == '\r') line.pop_back();
    if (const size_t n = Columns(line); n > kColumns) wide.push_back(std::to_string(n) + ": " + line);
  }
  return wide;
}

std::string Bytes(const auto& encoded) { return support::Bytes(encoded); }

class MessageWidthTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The board every case starts from: settings with the history on, help,
    // two items, a history, a previous release's database.
    fs::create_directories(template_);
    common::ConfigRecord config = support::SampleConfig();
    config.HistoryOn = 1;
    support::WriteFile(template_ / "config.dat", Bytes(config.Encode()));
    support::WriteFile(template_ / "vs6.hlp", support::ReadFile(fs::path(VS_SOURCE_DIR) / "data" / "vs6.hlp"));
    support::WriteFile(template_ / "vs6.dat", support::NewsRecords(2));
    std::string history;
    for (int day = 1; day <= 3; ++day) {
      common::HistoryEntry e;
      e.Day = static_cast<uint16_t>(day);
      e.Month = 1;
      e.Year = 1995;
      e.Event = "A history record of a header at its full length, seventy characters!";
      history += Bytes(e.Encode());
    }
    support::WriteFile(template_ / "vs6his.dat", history);
    support::WriteFile(template_ / "vs5.dat", std::string(1230, '\0'));
    common::NewsItem undated;
    undated.Header = "Never saved";
    support::WriteFile(template_ / "undated.dat", Bytes(undated.Encode()));
  }

  // Runs the shell command in a fresh copy of the board, on 15 March 1995
  // unless told otherwise, with stdin from `input`; gives what it wrote on
  // stdout and stderr. `vs6`, `vs6his`, `vs5to6` and `vsnews` in the command
  // are the built programs.
  std::string Run(const std::string& command, const std::string& input, bool onFixedDay = true) const {
    fs::remove_all(board_);
    fs::copy(template_, board_);
    support::WriteFile(root_ / "in", input);
    const std::string script =
        "cd " + ShellQuote(board_.string()) + " || exit 99\nexport PATH=" + ShellQuote(VS_BIN_DIR ":/usr/bin:/bin") +
        " TERM=xterm-256color COLUMNS= LINES=\nunset VS6_KEYS_FROM_STDIN\n" + "exec " +
        (onFixedDay ? ShellQuote(VS_SOURCE_DIR "/tests/support/fixed_date") + " '1995-03-15 12:00:00' " : "") +
        "timeout 20 bash -c " + ShellQuote(command) + " < " + ShellQuote((root_ / "in").string()) + " > " +
        ShellQuote((root_ / "out").string()) + " 2>&1";
    support::RunBash(script);
    return support::ReadFile(root_ / "out");
  }

  support::TempDir temp_{"vs_width"};
  const fs::path root_ = temp_.path();
  const fs::path template_ = root_ / "template";
  const fs::path board_ = root_ / "board";
};

struct Case {
  std::string what;
  std::string command;  // run by bash in the board's folder
  std::string input = "";
};

// A command in a pseudo terminal of the given size (script(1)): the
// terminal's refusals are printed only there.
std::string InTerminal(const std::string& size, const std::string& command) {
  return "script -qec " + ShellQuote("stty " + size + "; " + command) + " /dev/null";
}

// A lock on the board held for the run by another process, as an editor holds it.
const std::string kHeld = "flock . sleep 5 & sleep 0.3; ";

TEST_F(MessageWidthTest, EveryMessageOfTheProgramsFitsIn80Columns) {
  std::vector<Case> cases = {
      // vs6: what it tells of itself, its refusals and its stops.
      {"vs6 --help", "vs6 --help"},
      {"vs6 --version", "vs6 --version"},
      {"vs6 unknown option", "vs6 --colour"},
      {"vs6 /?", "vs6 /? /W"},
      {"vs6 menus without a terminal", "vs6"},
      {"vs6 /V without a terminal", "vs6 /V"},
      {"vs6 no config.dat", "rm config.dat; vs6 /W"},
      {"vs6 no vs6.hlp", "rm vs6.hlp; vs6 /W"},
      {"vs6 damaged config.dat", "head -c 20 config.dat > c && mv c config.dat; vs6 /W"},
      {"vs6 config.dat a folder", "rm config.dat; mkdir config.dat; vs6 /W"},
      {"vs6 vs6.dat a folder", "rm vs6.dat; mkdir vs6.dat; vs6 /W"},
      {"vs6 vs6his.dat a FIFO", "rm vs6his.dat; mkfifo vs6his.dat; vs6 /W"},
      {"vs6 bulletin in the way", "mkdir NEWS.ANS; vs6 /W"},
      {"vs6 /L file missing with /D", "vs6 /Lnew.dat /D", "y"},
      {"vs6 /D", "vs6 /D", "y"},
      {"vs6 /L name too long", "vs6 /L$(printf 'x%.0s' $(seq 300)) /W"},
      {"vs6 board held, menus", kHeld + "VS6_KEYS_FROM_STDIN=1 vs6"},
      {"vs6 board held, /D", kHeld + "vs6 /D"},
      {"vs6 more than 30 items, every copy's name taken",
       "for n in $(seq 16); do cat vs6.dat; done > v && mv v vs6.dat; "
       "for b in .bak .bak2 .bak3 .bak4 .bak5 .bak6 .bak7 .bak8 .bak9; do : > vs6.dat$b; done; "
       "VS6_KEYS_FROM_STDIN=1 vs6",
       "Q"},
      {"vs6 terminal too small", InTerminal("cols 70 rows 20", "vs6")},
      {"vs6 terminal too small, long TERM", InTerminal("cols 70 rows 20", "TERM=screen.xterm-256color vs6")},
      {"vs6 TERM unset", InTerminal("cols 80 rows 25", "TERM= vs6")},
      {"vs6 TERM without colour", InTerminal("cols 80 rows 25", "TERM=vt100 vs6 /V")},
      {"vs6 TERM unknown", InTerminal("cols 80 rows 25", "TERM=no-such-terminal-type vs6")},
      {"vs6 standard input not a terminal", InTerminal("cols 80 rows 25", "vs6 < /dev/null")},
      {"vs6 standard output not a terminal", InTerminal("cols 80 rows 25", "vs6 /V > screen")},
      // vs6his
      {"vs6his --help", "vs6his --help"},
      {"vs6his --version", "vs6his --version"},
      {"vs6his unknown option", "vs6his --W"},
      {"vs6his no job", "vs6his"},
      {"vs6his no history", "rm vs6his.dat; vs6his /W"},
      {"vs6his usage letters", "vs6his /X /Y"},
      {"vs6his /D out of range", "vs6his /D9"},
      {"vs6his /D with a blank", "vs6his /D 30"},
      {"vs6his /D no number", "vs6his /Dabc"},
      {"vs6his purge and listings", "vs6his /D30 /W"},
      {"vs6his listing in the way", "mkdir NEWSHIS.ANS; vs6his /W"},
      {"vs6his history a folder", "rm vs6his.dat; mkdir vs6his.dat; vs6his /W"},
      {"vs6his no spooler", "PATH=/nowhere:" VS_BIN_DIR " " VS_BIN_DIR "/vs6his /P"},
      // vs5to6
      {"vs5to6 --help", "vs5to6 --help"},
      {"vs5to6 --version", "vs5to6 --version"},
      {"vs5to6 an argument", "vs5to6 /X"},
      {"vs5to6 no vs5.dat", "rm vs5.dat; vs5to6"},
      {"vs5to6 vs5.dat a folder", "rm vs5.dat; mkdir vs5.dat; vs5to6"},
      {"vs5to6 asked, cancelled", "vs5to6", "n"},
      {"vs5to6 asked, converted", "vs5to6", "o"},
      {"vs5to6 without input", "vs5to6 < /dev/null"},
      {"vs5to6 board held", kHeld + "rm vs6.dat; vs5to6"},
      {"vs5to6 more than 30 items", "for n in $(seq 31); do cat vs5.dat; done > v && mv v vs5.dat; rm vs6.dat; vs5to6"},
      {"vs6 /W, printer on, no spooler",
       "printf '\\001' | dd of=config.dat bs=1 seek=114 conv=notrunc 2> /dev/null; "
       "PATH=/nowhere:" VS_BIN_DIR " " VS_BIN_DIR "/vs6 /W"},
      // vsnews: help and every command's, usage errors and refusals.
      {"vsnews --help", "vsnews --help"},
      {"vsnews --version", "vsnews --version"},
      {"vsnews no command", "vsnews"},
      {"vsnews unknown command", "vsnews frobnicate"},
      {"vsnews unknown option", "vsnews list --frobnicate"},
      {"vsnews bad --wait", "vsnews --wait soon add"},
      {"vsnews no config.dat", "rm config.dat; vsnews list"},
      {"vsnews damaged config.dat", "head -c 20 config.dat > c && mv c config.dat; vsnews list"},
      {"vsnews -C a folder that is not there", "vsnews -C /no/such/board/folder list"},
      {"vsnews too many arguments", "vsnews show 1 2"},
      {"vsnews no such item", "vsnews show 99"},
      {"vsnews not a number", "vsnews show one"},
      {"vsnews option of another command", "vsnews list --url https://bbs.example.org/"},
      {"vsnews feed without --url", "vsnews feed"},
      {"vsnews feed relative --url", "vsnews feed --url news.html"},
      {"vsnews feed --url with a blank", "vsnews feed --url 'https://bbs.example.org/my news.html'"},
      {"vsnews feed bad --title", "vsnews feed --url https://bbs.example.org/news.html --title $'a\\tb'"},
      {"vsnews feed undated item",
       "vsnews --database undated.dat feed --url https://bbs.example.org/news.html > /dev/null"},
      {"vsnews html bad --feed", "vsnews html --feed feed.xml"},
      {"vsnews bulletin bad --format", "vsnews bulletin --format html"},
      {"vsnews bulletin bad --since", "vsnews bulletin --since yesterday"},
      {"vsnews add nothing", "vsnews add < /dev/null"},
      {"vsnews add glyph of a control code", "printf 'Header\\nan arrow \\xe2\\x86\\x90 here\\n' | vsnews add"},
      {"vsnews add line too long", "printf 'Header\\n%0100d\\n' 0 | vsnews add"},
      {"vsnews add header too long", "vsnews add --header \"$(printf 'h%.0s' $(seq 80))\" < /dev/null"},
      {"vsnews add bad --colours", "vsnews add --colours 1,2,3 --header x < /dev/null"},
      {"vsnews add table full", "for n in $(seq 30); do vsnews add --header \"n $n\" < /dev/null; done"},
      {"vsnews add file missing", "vsnews add no-such-file.txt"},
      {"vsnews edit nothing", "vsnews edit 1"},
      {"vsnews import broken", "echo '[{\"number\": 1,' | vsnews import -"},
      {"vsnews import bad fields", "echo '[{\"number\": 1, \"header\": 5}]' | vsnews import -"},
      {"vsnews board held", kHeld + "vsnews add --header x < /dev/null"},
      {"vsnews output not writable", "vsnews html --output /no/such/folder/news.html"},
      {"vsnews history not writable", "rm vs6his.dat; mkdir vs6his.dat; vsnews add --header x < /dev/null"},
  };
  for (const char* command :
       {"list", "show", "add", "edit", "delete", "move", "export", "import", "html", "feed", "bulletin", "help"}) {
    cases.push_back({std::string("vsnews help ") + command, std::string("vsnews help ") + command});
    cases.push_back({std::string("vsnews ") + command + " --help", std::string("vsnews ") + command + " --help"});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what + ": " + c.command);
    const std::string out = Run(c.command, c.input);
    EXPECT_FALSE(out.empty()) << "the case printed nothing";
    const std::vector<std::string> wide = WideLines(out);
    std::string listed;
    for (const std::string& line : wide) listed += line + "\n";
    EXPECT_TRUE(wide.empty()) << listed << "--- all it printed:\n" << out;
  }
}

// The manual pages as man(1) shows them with MANWIDTH=80, and as mandoc
// renders them for 80 columns.
TEST_F(MessageWidthTest, EveryLineOfTheManualPagesFitsIn80Columns) {
  const fs::path pages = fs::path(VS_SHARE_DIR).parent_path() / "man";
  std::vector<std::string> renderers;
  if (support::RunBash("command -v man > /dev/null") == 0) renderers.push_back("MANWIDTH=80 man -l");
  if (support::RunBash("command -v mandoc > /dev/null") == 0) renderers.push_back("mandoc -T ascii -O width=80");
  ASSERT_FALSE(renderers.empty()) << "neither man nor mandoc is installed (make deps)";
  for (const char* page : {"vs6.1", "vs6his.1", "vs5to6.1", "vsnews.1", "vestamar.5"}) {
    for (const std::string& renderer : renderers) {
      SCOPED_TRACE(std::string(page) + " by " + renderer);
      ASSERT_TRUE(fs::exists(pages / page));
      const std::string out = Run(renderer + " " + ShellQuote((pages / page).string()) + " 2>&1 | col -bx", "", false);
      ASSERT_GT(out.size(), 1000u) << out;
      const std::vector<std::string> wide = WideLines(out);
      std::string listed;
      for (const std::string& line : wide) listed += line + "\n";
      EXPECT_TRUE(wide.empty()) << listed;
    }
  }
}

}  // namespace
