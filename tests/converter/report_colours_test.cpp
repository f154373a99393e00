// The converter's two reports as they stand on the screen: the banner and the
// error line, then the report's own lines, each in its colour; the key that
// answers the question is not shown.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "converter/converter_run.h"
#include "platform/console/cells.h"
#include "platform/console/console.h"
#include "platform/console/line_backend.h"
#include "support/file_bytes.h"
#include "support/scripted_backend.h"
#include "support/temp_dir.h"

namespace converter {
namespace {

// One expected row. The colour is the whole attribute byte, so 12 means light red on black, and
// the same red on another background fails.
struct Line {
  std::string text;  // "*": a line of our own wording; only its colour is fixed
  uint8_t colour;
};

std::string RowText(int row) {
  std::string shown;
  for (int x = 1; x <= platform::kScreenColumns; ++x) shown += static_cast<char>(platform::VideoMemory().Char(x, row));
  // On a blank row find_last_not_of gives npos, and npos + 1 wraps to 0, so the whole string is
  // erased and the row reads as empty.
  shown.erase(shown.find_last_not_of(' ') + 1);
  return shown;
}

class ReportColours : public ::testing::Test {
 protected:
  platform::ScriptedBackend& FreshScreen() {
    auto backend = std::make_unique<platform::ScriptedBackend>();
    // Taken before the move, because the console owns the backend afterwards. The reference holds
    // until the next SetBackend, in TearDown at the latest.
    platform::ScriptedBackend& script = *backend;
    platform::Con().SetBackend(std::move(backend));
    // The video memory is global, so cells left by an earlier test would otherwise still be there.
    platform::VideoMemory() = platform::CellBuffer{};
    platform::Con().Reset();
    platform::Con().ClrScr();
    return script;
  }
  void TearDown() override {
    platform::Con().SetBackend(platform::MakeLineBackend());
    platform::Con().Reset();
  }
  static void ExpectScreen(const std::vector<Line>& lines, const std::string& what) {
    for (size_t i = 0; i < lines.size(); ++i) {
      const int row = static_cast<int>(i) + 1;
      const std::string shown = RowText(row);
      if (lines[i].text == "*") EXPECT_FALSE(shown.empty()) << what << ", row " << row;
      else EXPECT_EQ(shown, lines[i].text) << what << ", row " << row;
      // One attribute per shown character. For an empty line both vectors are empty, so the colour
      // given with it has no effect.
      std::vector<int> colours;
      for (int x = 1; x <= static_cast<int>(shown.size()); ++x) colours.push_back(platform::VideoMemory().Attr(x, row));
      EXPECT_EQ(colours, std::vector<int>(shown.size(), lines[i].colour)) << what << ", row " << row;
    }
  }
  support::TempDir dir_{"vs_colours"};
};

const std::vector<Line> kBanner = {{"*", 8}, {"*", 8}, {"", 8}, {"ERROR!!!", 12}, {"", 12}};

// Puts the banner in rows 1 to 5 and the body from row 6. With a body of two lines, the added
// empty line makes row 8 the one that must be blank.
std::vector<Line> Report(std::vector<Line> body) {
  std::vector<Line> all = kBanner;
  all.insert(all.end(), body.begin(), body.end());
  all.push_back({"", 7});  // nothing below
  return all;
}

TEST_F(ReportColours, MissingOldDatabase) {
  const support::CurrentDir here(dir_.path());
  FreshScreen();
  EXPECT_EQ(RunConverter(), kLegacyMissing);
  ExpectScreen(Report({{"The file VS5.DAT was not found in the current directory.", 7},
                       {"Please make sure the file is present before running the program.", 7}}),
               "missing-file report");
}

TEST_F(ReportColours, OverwriteQuestionAndItsUnshownKey) {
  const support::CurrentDir here(dir_.path());
  // 1230 bytes are one whole old record, enough for the converter to get as far as the question.
  support::WriteFile(dir_ / "vs5.dat", std::string(1230, '\0'));
  support::WriteFile(dir_ / "vs6.dat", "kept");
  FreshScreen().Keys("c");
  EXPECT_EQ(RunConverter(), kCancelled);
  // The key is awaited in row 10 behind three blanks, which RowText trims away. An echoed c would
  // make that row "   c" and fail the empty line at the end of the body.
  ExpectScreen(Report({{"The file VS6.DAT already exists in the current directory.", 7},
                       {"Do you wish to :", 7},
                       {"   O - overwrite the file", 7},
                       {"   C - cancel conversion", 7},
                       {"", 7}}),
               "overwrite question");
  EXPECT_EQ(support::ReadFile(dir_ / "vs6.dat"), "kept");
}

}  // namespace
}  // namespace converter
