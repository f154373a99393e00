// The writer called from the main menu: the same files, then the information
// box, which waits for one key; and the printout that follows when the printer
// option is on.
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "editor/bulletin_writer.h"
#include "flow_fixture.h"
#include "platform/console/keys.h"
#include "support/file_bytes.h"
#include "support/screen_text.h"
#include "support/scripted_console.h"
#include "support/stand_in_command.h"

namespace editor {
namespace {

namespace fs = std::filesystem;
using support::ReadFile;
using support::RowOf;

// Keeps the picture that was on the screen when the program read each key.
class SnapshotBackend : public platform::ScriptedBackend {
 public:
  void Present(const platform::CellBuffer& cells, const platform::DisplayState& display) override {
    shown = cells;
    ScriptedBackend::Present(cells, display);
  }
  uint8_t ReadKeyCode() override {
    atKey.push_back(shown);
    return ScriptedBackend::ReadKeyCode();
  }
  platform::CellBuffer shown;
  std::vector<platform::CellBuffer> atKey;
};

class InteractiveWriterTest : public testing::FlowTest {
 protected:
  void SetUp() override {
    FlowTest::SetUp();
    snap_ = &support::InstallScriptedBackend<SnapshotBackend>();
    script_ = snap_;
    auto& c = state.Config;
    c.LineChar = '-';
    c.Prompt = "Press ENTER";
    c.AnsiFileName = "NEWS.ANS";
    c.AvatarFileName = "NEWS.AVT";
    c.AsciiFileName = "NEWS.ASC";
    state.Table.ItemCount = 2;
    for (int n = 1; n <= 2; ++n) {
      auto& item = state.Table.Item(n);
      item.HeaderColour = 14;
      item.LineColour = 9;
      item.TextColour = 7;
      item.BackColour = 1;
      item.Header = "Header " + std::to_string(n);
      item.Day = 20;
      item.Month = 11;
      item.Year = 1995;
      item.Lines[0] = "Line one of item " + std::to_string(n);
    }
  }
  SnapshotBackend* snap_ = nullptr;
};

TEST_F(InteractiveWriterTest, SameFilesAsSilentModeThenTheBoxWaitsForOneKey) {
  WriteBulletinFiles(state, WriteMode::Silent);
  const std::string ans = ReadFile("NEWS.ANS"), avt = ReadFile("NEWS.AVT"), asc = ReadFile("NEWS.ASC");
  EXPECT_TRUE(snap_->atKey.empty());  // silent mode waits for nothing
  for (const auto& f : {"NEWS.ANS", "NEWS.AVT", "NEWS.ASC"}) fs::remove(f);

  state.Ansi = {};
  script().Keys("x");
  ASSERT_TRUE(Run([&] { WriteBulletinFiles(state, WriteMode::Interactive); }));
  EXPECT_TRUE(script().Exhausted());
  EXPECT_EQ(ReadFile("NEWS.ANS"), ans);
  EXPECT_EQ(ReadFile("NEWS.AVT"), avt);
  EXPECT_EQ(ReadFile("NEWS.ASC"), asc);

  // What the operator saw while the key was awaited.
  ASSERT_EQ(snap_->atKey.size(), 1u);
  const platform::CellBuffer& box = snap_->atKey[0];
  EXPECT_EQ(RowOf(box, 5, 17, 31), "[ Information ]");
  EXPECT_EQ(box.Attr(17, 5) & 0x0F, 9);
  EXPECT_EQ(RowOf(box, 7, 18, 61), "ASCII, ANSI and AVATAR files have been saved");
  EXPECT_EQ(box.Attr(18, 7) & 0x0F, 7);
  EXPECT_EQ(RowOf(box, 9, 23, 47), "           Press a key...");
  // The frame's corners, in yellow on black.
  for (auto [x, y] : {std::pair{15, 5}, {65, 5}, {15, 12}, {65, 12}}) {
    EXPECT_NE(box.Char(x, y), ' ') << x << "," << y;
    EXPECT_EQ(box.Attr(x, y), 0x0E) << x << "," << y;
  }
  // Afterwards the main screen is back, without the box, and the cursor hidden.
  EXPECT_NE(Row(7, 18, 61), "ASCII, ANSI and AVATAR files have been saved");
  EXPECT_FALSE(platform::Con().display().cursorVisible);
  EXPECT_EQ(platform::Con().WindowTop(), 6);  // the main screen's window
}

TEST_F(InteractiveWriterTest, TwoCodeKeyIsTakenWhole) {
  script().Extended(platform::keys::kF1);
  ASSERT_TRUE(Run([&] { WriteBulletinFiles(state, WriteMode::Interactive); }));
  EXPECT_TRUE(script().Exhausted());
}

// Printing: a stand-in `lp` on PATH keeps what it was sent.
class PrintTest : public InteractiveWriterTest {
 protected:
  void SetUp() override {
    InteractiveWriterTest::SetUp();
    const char* path = std::getenv("PATH");
    oldPath_ = path ? path : "";
    fs::create_directory(dir_ / "bin");
    InstallLp("cat >> \"" + (dir_ / "printed").string() + "\"; echo job >> \"" + (dir_ / "jobs").string() + "\"");
  }
  void TearDown() override {
    setenv("PATH", oldPath_.c_str(), 1);
    InteractiveWriterTest::TearDown();
  }
  void InstallLp(const std::string& body) {
    support::WriteStandInCommand(dir_ / "bin" / "lp", body + "\n");
    setenv("PATH", ((dir_ / "bin").string() + ":/usr/bin:/bin").c_str(), 1);
  }
  std::string oldPath_;
};

TEST_F(PrintTest, PrintsThePlainItemsWithFormFeedsAsOneJob) {
  state.Config.PrinterOutput = 1;
  state.Config.EzycomMode = 1;
  WriteBulletinFiles(state, WriteMode::Silent);
  const std::string asc = ReadFile("NEWS.ASC");
  // The plain bulletin without the board codes: no Ezycom rows, no item-end
  // byte (its row stays, empty), and a form feed between the two items.
  const std::string item1 = asc.substr(3, asc.find('\x01') - 3);
  const size_t second = asc.find('\x01') + 3;
  const std::string item2 = asc.substr(second, asc.find('\x01', second) - second);
  EXPECT_EQ(ReadFile(dir_ / "printed"), item1 + "\r\n" + "\f" + item2 + "\r\n");
  EXPECT_EQ(ReadFile(dir_ / "jobs"), "job\n");
}

TEST_F(PrintTest, InteractiveModePrintsAfterTheBox) {
  state.Config.PrinterOutput = 1;
  script().Keys("x");
  ASSERT_TRUE(Run([&] { WriteBulletinFiles(state, WriteMode::Interactive); }));
  EXPECT_TRUE(script().Exhausted());
  EXPECT_EQ(ReadFile(dir_ / "jobs"), "job\n");
  EXPECT_NE(ReadFile(dir_ / "printed").find("Header 2"), std::string::npos);
}

TEST_F(PrintTest, PrinterOffPrintsNothing) {
  state.Config.PrinterOutput = 0;
  WriteBulletinFiles(state, WriteMode::Silent);
  EXPECT_FALSE(fs::exists(dir_ / "printed"));
}

// A printer that fails is told once, in a box that waits for its key, so the
// key that dismisses it is spent on a message that was on the screen; then the
// screen is as it was and the run goes on. A missing spooler is named, with the
// package that brings it.
TEST_F(PrintTest, FailedPrinterIsToldOnceInABoxThatWaitsForAKey) {
  struct Case {
    const char* name;
    std::string lp;  // empty: no lp on PATH at all
    const char* says;
  };
  for (const Case& c :
       {Case{"lp fails", "cat > /dev/null; exit 1", "did not take it"}, Case{"no lp", "", "cups-client"}}) {
    SCOPED_TRACE(c.name);
    if (c.lp.empty()) {
      fs::remove(dir_ / "bin" / "lp");
      setenv("PATH", (dir_ / "bin").string().c_str(), 1);
    } else {
      InstallLp(c.lp);
    }
    // The main menu leaves its own window set; the box goes on the whole screen.
    platform::Con().Window(10, 6, 70, 20);
    platform::Con().Present();
    const platform::CellBuffer before = snap_->shown;
    snap_->atKey.clear();
    script().Keys("k");
    ASSERT_TRUE(Run([&] { PrintBulletin(state); }));
    EXPECT_TRUE(script().Exhausted());
    ASSERT_EQ(snap_->atKey.size(), 1u) << "one message, one key";
    std::string box;
    for (int y = 1; y <= platform::kScreenRows; ++y) box += RowOf(snap_->atKey[0], y) + "\n";
    EXPECT_NE(box.find("[ Printer ]"), std::string::npos) << box;
    EXPECT_NE(box.find(c.says), std::string::npos) << box;
    EXPECT_NE(box.find("Press a key..."), std::string::npos) << box;
    EXPECT_NE(RowOf(snap_->atKey[0], 5).find("[ Printer ]"), std::string::npos) << box;
    EXPECT_EQ(platform::Con().WindowLeft(), 10) << "the caller's window comes back";
    EXPECT_EQ(platform::Con().WindowTop(), 6);
    platform::Con().Present();
    EXPECT_TRUE(snap_->shown.bytes == before.bytes) << "the screen under the box comes back";
  }
}

}  // namespace
}  // namespace editor
