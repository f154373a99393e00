// The operator's guide's steps for a shared board folder, taken from the guide
// itself and run as written (the group bbs is gid 3001 here, /bbs/news a
// scratch folder): then the sysop, a second member and root's nightly job, each
// with the umask 022 and none of them asked to change it, keep the board
// together, and nobody outside the group gets in. The manual page shows the
// same steps.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "shared_folder/shared_board.h"

namespace shared {
namespace {

// The lines of the first fenced block after the marker line.
std::vector<std::string> MarkedBlock(const std::string& text, const std::string& marker) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  std::string line;
  bool armed = false, inside = false;
  while (std::getline(in, line)) {
    if (line == marker) {
      armed = true;
    } else if (armed && !inside && line.rfind("```", 0) == 0) {
      inside = true;
    } else if (inside && line == "```") {
      break;
    } else if (inside) {
      lines.push_back(line);
    }
  }
  return lines;
}

using GuideSteps = SharedBoard;

TEST_F(GuideSteps, TheGuidesStepsMakeAFolderTheGroupKeepsTogether) {
  const std::string guide = support::ReadFile(std::string(VS_SOURCE_DIR) + "/docs/operator-guide.md");
  const std::vector<std::string> steps = MarkedBlock(guide, "<!-- test: shared folder -->");
  ASSERT_GE(steps.size(), 4u) << "the guide's tested block of shared-folder steps";

  // The manual page gives the same commands.
  std::string page = support::ReadFile(std::string(VS_SOURCE_DIR) + "/docs/man/vestamar.5");
  page = std::regex_replace(page, std::regex(R"(\\-)"), "-");
  for (const std::string& step : steps) EXPECT_NE(page.find("\n" + step + "\n"), std::string::npos) << step;

  // Run as written, on a folder of its own.
  const fs::path folder = temp_.path() / "news";
  for (std::string step : steps) {
    SCOPED_TRACE(step);
    step = std::regex_replace(step, std::regex("/bbs/news"), folder.string());
    step = std::regex_replace(step, std::regex(R"(\bbbs\b)"), std::to_string(kBbs));
    ASSERT_EQ(support::RunBash("umask 022; " + step), 0);
  }
  // The board's first files, brought in by the sysop.
  const fs::path shipped = temp_.path() / "shipped";
  fs::create_directory(shipped);
  support::WriteFile(shipped / "config.dat", support::ReadFile(B("config.dat")));
  support::WriteFile(shipped / "vs6.hlp", support::ReadFile(B("vs6.hlp")));
  chmod(shipped.c_str(), 0755);
  chmod((shipped / "config.dat").c_str(), 0644);
  chmod((shipped / "vs6.hlp").c_str(), 0644);
  board_ = folder;
  const std::string vsnews = support::ShellQuote(ProgramFolder() + "/vsnews");
  const std::string vs6 = support::ShellQuote(ProgramFolder() + "/vs6");
  const std::string vs6his = support::ShellQuote(ProgramFolder() + "/vs6his");
  struct Step {
    const User* who;
    std::string line;
  } runs[] = {
      {&kAliceUser, "cp " + support::ShellQuote((shipped / "config.dat").string()) + " " +
                        support::ShellQuote((shipped / "vs6.hlp").string()) + " ."},
      {&kAliceUser, "sh -c " + support::ShellQuote("echo First | " + vsnews + " add --header One")},
      {&kBobUser, "sh -c " + support::ShellQuote("echo Second | " + vsnews + " add --header Two")},
      {&kRoot, "sh -c " + support::ShellQuote(vs6 + " --quiet /W && " + vs6his + " --quiet /D30 /W")},
      {&kBobUser, "sh -c " + support::ShellQuote("echo Third | " + vsnews + " add --header Three && " + vs6 +
                                                 " --quiet /W && " + vs6his + " --quiet /W")},
      {&kAliceUser, "sh -c " + support::ShellQuote(vsnews + " delete 1 && " + vs6 + " --quiet /W")},
      {&kRoot, "sh -c " + support::ShellQuote(vs6 + " --quiet /W && " + vs6his + " --quiet /D30 /W")},
      {&kBobUser, "sh -c " + support::ShellQuote(vsnews + " move 2 1 && " + vs6 + " --quiet /W")},
  };
  for (const Step& s : runs) {
    SCOPED_TRACE(std::to_string(s.who->uid) + ": " + s.line);
    const auto r = RunCommand(*s.who, s.line, "", "umask 022; ");
    EXPECT_EQ(r.code, 0) << r.out;
  }
  const auto listed = RunCommand(kAliceUser, vsnews + " list");
  EXPECT_NE(listed.out.find("Three"), std::string::npos) << listed.out;
  EXPECT_NE(listed.out.find("Two"), std::string::npos) << listed.out;
  EXPECT_EQ(listed.out.find("One"), std::string::npos) << listed.out;
  for (const char* name : {"vs6.dat", "vs6his.dat", "NEWS.ANS", "NEWSHIS.ASC"}) {
    struct stat st {};
    ASSERT_EQ(stat((folder / name).c_str(), &st), 0) << name;
    EXPECT_EQ(st.st_gid, kBbs) << name;
    EXPECT_EQ(st.st_mode & 0060, 0060u) << name << " is the group's to write";
    EXPECT_EQ(st.st_mode & 0007, 0u) << name << " is nobody else's";
  }
  // Nobody outside the group looks in.
  EXPECT_NE(RunCommand(kOutsiderUser, "cat vs6.dat").code, 0);
}

}  // namespace
}  // namespace shared
