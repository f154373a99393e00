// vsnews(1) as man-db (groff) and mandoc render it: each command's tag on one
// line, and the same synopsis as the command's own help.
#include <algorithm>
#include <cctype>
#include <sstream>

#include "man_renderers.h"
#include "support/shell.h"
#include "vsnews_fixture.h"

namespace scripting::testing {
namespace {

using ManualPageTest = VsnewsTest;

std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

TEST_F(ManualPageTest, EveryCommandTagRendersOnOneLineAsItsHelpGivesIt) {
  // The synopses as --help lists them.
  std::vector<std::string> synopses;
  std::istringstream help(Vsnews({"--help"}).out);
  for (std::string line; std::getline(help, line);) {
    if (line.rfind("  vsnews ", 0) == 0) synopses.push_back(Lower(line.substr(9)));
  }
  ASSERT_EQ(synopses.size(), 14u);
  const std::vector<std::string> renderers = ManRenderers();
  if (renderers.empty()) GTEST_SKIP() << "neither mandoc nor groff is installed";
  for (const std::string& renderer : renderers) {
    SCOPED_TRACE(renderer);
    ASSERT_EQ(support::RunBash(renderer + " '" VS_SOURCE_DIR "/docs/man/vsnews.1' 2>&1 | col -b > page.txt"), 0);
    const std::string page = support::ReadFile("page.txt");
    std::vector<std::string> tags;
    std::istringstream lines(page.substr(page.find("COMMANDS"), page.find("OPTIONS") - page.find("COMMANDS")));
    for (std::string line; std::getline(lines, line);) {
      // A tag stands at the section's indent; the paragraph under it further in.
      if (line.size() > 7 && line.rfind("       ", 0) == 0 && line[7] != ' ') tags.push_back(line.substr(7));
    }
    for (const std::string& synopsis : synopses) {
      EXPECT_NE(std::find(tags.begin(), tags.end(), synopsis), tags.end()) << synopsis << "\nin:\n" << page;
    }
    EXPECT_EQ(page.find("docs/"), std::string::npos);
    for (const char* page5 : {"vestamar(5)", "vs6(1)", "vs6his(1)", "vs5to6(1)"}) {
      EXPECT_NE(page.find(page5), std::string::npos) << page5;
    }
  }
}

}  // namespace
}  // namespace scripting::testing
