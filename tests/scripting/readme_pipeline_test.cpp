// The README's Monday crontab line, run as cron runs it (sh, the line's PATH)
// on a scratch board with a report of each kind: only a report that succeeded
// and printed something costs the oldest item and becomes the first.
#include <fstream>

#include "support/shell.h"
#include "vsnews_fixture.h"

namespace scripting::testing {
namespace {

using ReadmePipelineTest = VsnewsTest;

// The job of the README's crontab line that starts with `schedule`, its five
// time fields left out.
std::string CronJob(const std::string& schedule) {
  std::ifstream readme(VS_SOURCE_DIR "/README.md");
  for (std::string line; std::getline(readme, line);) {
    if (line.rfind(schedule, 0) == 0) return line.substr(schedule.size());
  }
  return "";
}

std::string Replaced(std::string s, const std::string& from, const std::string& to) {
  for (size_t at = 0; (at = s.find(from, at)) != std::string::npos; at += to.size()) s.replace(at, from.size(), to);
  return s;
}

TEST_F(ReadmePipelineTest, TheMondayPostAddsOnlyWhatAReportThatSucceededPrinted) {
  const std::string job = CronJob("0 6 * * 1  ");
  ASSERT_FALSE(job.empty()) << "no Monday line in the README";
  const std::string here = std::filesystem::current_path().string();
  std::filesystem::create_directories("board");
  std::filesystem::create_directories("bin");
  std::filesystem::create_directories("www");
  std::filesystem::rename("config.dat", "board/config.dat");
  std::filesystem::copy_file(VS_SOURCE_DIR "/data/vs6.hlp", "board/vs6.hlp");  // vs6 /W starts only with it
  std::string mapped = Replaced(job, "/bbs/news", here + "/board");
  mapped = Replaced(mapped, "/bbs/bin/newfiles", here + "/bin/newfiles");
  mapped = Replaced(mapped, "/var/www/html", here + "/www");

  struct Case {
    std::string what;
    std::string report;  // the body of the report script
    bool posts;
  };
  for (const Case& c : std::vector<Case>{
           {"a report that failed", "echo 'half a list'; exit 1", false},
           {"a report that printed nothing", "exit 0", false},
           {"a report of blank lines", "printf '\\n  \\n\\n'", false},
           {"a report", "echo 'FILES.ZIP  this week'", true},
       }) {
    SCOPED_TRACE(c.what);
    std::filesystem::current_path(here);
    support::WriteFile("bin/newfiles", "#!/bin/sh\n" + c.report + "\n");
    std::filesystem::permissions("bin/newfiles", std::filesystem::perms::owner_all);
    std::filesystem::current_path("board");
    WriteTable(30);
    const std::string before = support::ReadFile("vs6.dat");
    std::filesystem::current_path(here);
    const int code = support::RunBash(support::BareEnvironment(VS_BIN_DIR ":/usr/bin:/bin") + "sh -c " +
                                      support::ShellQuote(mapped) + " > out.txt 2>&1");
    std::filesystem::current_path("board");
    if (c.posts) {
      EXPECT_EQ(code, 0) << support::ReadFile(here + "/out.txt");
      const auto items = News();
      ASSERT_EQ(items.size(), 30u);
      EXPECT_EQ(items[0].Header.str(), "New files this week");
      EXPECT_EQ(items[1], SampleItem(1, false));
      EXPECT_EQ(items[29], SampleItem(29, false));  // the 30th made room
      EXPECT_TRUE(std::filesystem::exists(here + "/www/news.html")) << support::ReadFile(here + "/out.txt");
    } else {
      EXPECT_NE(code, 0);
      EXPECT_TRUE(support::ReadFile("vs6.dat") == before);
    }
  }
}

}  // namespace
}  // namespace scripting::testing
