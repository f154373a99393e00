// The long options beside the DOS switches: which words are long options, and
// the DOS command line that is left once they are taken out.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/program_info.h"

namespace common {
namespace {

CommandLine Read(std::vector<std::string> words) {
  std::vector<char*> argv{const_cast<char*>("prog")};
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  return ReadCommandLine(static_cast<int>(argv.size()) - 1, argv.data(), {"help", "version", "quiet"});
}

TEST(ReadCommandLine, LongOptionsAreTakenOutAndTheDosWordsStay) {
  struct Case {
    std::vector<std::string> words;
    bool help, version, quiet;
    std::string unknown;
    std::vector<std::string> dosWords;
  };
  const Case cases[] = {
      {{}, false, false, false, "", {}},
      {{"/W", "--quiet", "/D30"}, false, false, true, "", {"/W", "/D30"}},
      {{"--help", "--version"}, true, true, false, "", {}},
      {{"--HELP"}, false, false, false, "--HELP", {}},            // long options are spelt exactly
      {{"--he"}, false, false, false, "--he", {}},                // and whole
      {{"--x", "--y", "--help"}, true, false, false, "--x", {}},  // the first unknown one is named
      {{"--"}, false, false, false, "--", {}},
      {{"-", "/", "-h", "-W", "x--y"}, false, false, false, "", {"-", "/", "-h", "-W", "x--y"}},
      {{"/Lnews--old.dat"}, false, false, false, "", {"/Lnews--old.dat"}},
  };
  for (const Case& c : cases) {
    std::string trace;
    for (const auto& w : c.words) trace += w + " ";
    SCOPED_TRACE(trace);
    const CommandLine line = Read(c.words);
    EXPECT_EQ(line.help, c.help);
    EXPECT_EQ(line.version, c.version);
    EXPECT_EQ(line.quiet, c.quiet);
    EXPECT_EQ(line.unknown, c.unknown);
    EXPECT_EQ(line.switches.words(), c.dosWords);
  }
}

TEST(ReadCommandLine, DosSwitchesReadAsWithoutTheLongOptions) {
  const CommandLine line = Read({"--quiet", "/d30", "--help", "-w"});
  EXPECT_EQ(line.switches.SwitchNumber('D'), 30);
  EXPECT_EQ(line.switches.FindSwitch('W'), 2) << "word numbers count the DOS words only";
}

// The cp command of a new board, on one line where it fits in 80 columns and
// continued on a second where the shipped files' folder is long.
TEST(ShippedFilesHint, TheCopyCommandFitsIn80Columns) {
  EXPECT_EQ(ShippedFilesHint("vs6", "/usr/share/vestamar/"),
            (std::vector<std::string>{"vs6: to start a new board here, copy the shipped files:",
                                      "  cp /usr/share/vestamar/config.dat /usr/share/vestamar/vs6.hlp ."}));
  const std::string dir = "/opt/boards/vestamar-for-unix/share/vestamar/";
  EXPECT_EQ(ShippedFilesHint("vsnews", dir),
            (std::vector<std::string>{"vsnews: to start a new board here, copy the shipped files:",
                                      "  cp " + dir + "config.dat \\", "     " + dir + "vs6.hlp ."}));
  for (const std::string& line : ShippedFilesHint("vs6", dir)) EXPECT_LE(line.size(), 80u) << line;
}

}  // namespace
}  // namespace common
