// vsnews door with a caller on a pseudo-terminal, as a board runs it at logon:
// the news since the caller's last call, one item at a time, each page the
// bulletin's own (without its item-end code), a wait for Return after each;
// Q, a hang-up and the idle limit end it with what was shown recorded; each
// kind of drop file; two doors of one board at once.
#include <fcntl.h>
#include <sys/file.h>
#include <termios.h>

#include <filesystem>
#include <thread>

#include "door_pty.h"
#include "layout/bulletin_file.h"
#include "support/board_files.h"
#include "support/file_bytes.h"
#include "support/temp_dir.h"
#include "vsnews_fixture.h"

namespace scripting::testing {
namespace {

namespace fs = std::filesystem;
using layout::BulletinKind;

common::NewsItem Dated(const std::string& header, uint16_t day, uint16_t month, uint16_t year) {
  common::NewsItem item;
  item.HeaderColour = 14;
  item.LineColour = 9;
  item.TextColour = 7;
  item.BackColour = 1;
  item.Header = header;
  item.Day = day;
  item.Month = month;
  item.Year = year;
  item.Lines[0] = "About " + header;
  item.Lines[2] = "\xC9\xCD\xBB a box";
  return item;
}

class DoorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directory(board_);
    config_ = support::SampleConfig();
    support::WriteFile(board_ / "config.dat", support::Bytes(config_.Encode()));
    // In the table's order, not the days'.
    SetTable({Dated("Monday", 24, 3, 2025), Dated("Thursday before", 20, 3, 2025), Dated("Tuesday", 25, 3, 2025),
              Dated("Saturday", 22, 3, 2025)});
  }

  void SetTable(const std::vector<common::NewsItem>& items) {
    table_ = {};
    table_.ItemCount = static_cast<int16_t>(items.size());
    for (size_t i = 0; i < items.size(); ++i) table_.Item(static_cast<int>(i + 1)) = items[i];
    ASSERT_TRUE(common::SaveNewsTable((board_ / "vs6.dat").string(), table_).ok());
  }

  // What the door sends for these items: the bulletin file of only them, cut
  // at each item's end (01h and its line end), page by page; then the
  // terminal's attributes back to normal.
  std::vector<std::string> Pages(BulletinKind kind, const std::vector<int>& items) const {
    common::AnsiState ansi;
    const std::string file = layout::BulletinBytes(kind, table_, items, config_, ansi);
    std::vector<std::string> pages;
    size_t from = 0;
    for (size_t at; (at = file.find("\x01\r\n", from)) != std::string::npos; from = at + 3)
      pages.push_back(file.substr(from, at - from));
    EXPECT_EQ(pages.size(), items.size());
    return pages;
  }
  static std::string Ending(BulletinKind kind) {
    if (kind == BulletinKind::Ansi) return "\x1b[0m";
    if (kind == BulletinKind::Avatar) return std::string("\x16\x01\x07", 3);
    return "";
  }
  static std::string Joined(const std::vector<std::string>& pages, size_t count) {
    std::string s;
    for (size_t i = 0; i < count && i < pages.size(); ++i) s += pages[i];
    return s;
  }

  std::unique_ptr<PtyDoor> Door(const std::string& day, std::vector<std::string> args) {
    args.insert(args.begin(), "door");
    return std::make_unique<PtyDoor>(board_, day + " 12:00:00", args, temp_.path() / ("err" + std::to_string(++runs_)));
  }
  std::string Err() const { return support::ReadFile(temp_.path() / ("err" + std::to_string(runs_))); }
  std::string Calls() const { return support::ReadFile(board_ / "vsnews-calls.dat"); }
  static std::string CallsOf(const std::vector<std::string>& lines) {
    std::string s = "# vsnews door: the day of each caller's last call\n";
    for (const std::string& l : lines) s += l + "\n";
    return s;
  }

  // A whole call: Return after each page the door sends.
  void CallThrough(const std::string& day, const std::vector<std::string>& args, BulletinKind kind,
                   const std::vector<int>& items) {
    auto door = Door(day, args);
    const std::vector<std::string> pages = Pages(kind, items);
    for (size_t k = 1; k <= pages.size(); ++k) {
      ASSERT_TRUE(door->ReadUntil(Joined(pages, k))) << "page " << k;
      door->Type("\r");
    }
    // With nothing new nothing at all is sent.
    EXPECT_EQ(door->ReadToEnd(), items.empty() ? "" : Joined(pages, pages.size()) + Ending(kind));
    EXPECT_EQ(door->ExitCode(), 0) << Err();
    EXPECT_EQ(Err(), "");
  }

  support::TempDir temp_{"vsdoor"};
  const fs::path board_ = temp_.path() / "board";
  common::ConfigRecord config_;
  common::NewsTable table_;
  int runs_ = 0;
};

TEST_F(DoorTest, AFirstCallShowsEverythingTheNextDayWhatIsNewAndThenNothing) {
  CallThrough("2025-03-25", {"--caller", "Joe"}, BulletinKind::Ansi, {1, 2, 3, 4});
  EXPECT_EQ(Calls(), CallsOf({"2025-03-25 u:Joe"}));
  // The next day: what was saved on the day of the last call and since.
  CallThrough("2025-03-26", {"--caller", "Joe"}, BulletinKind::Ansi, {3});
  EXPECT_EQ(Calls(), CallsOf({"2025-03-26 u:Joe"}));
  // Nothing new: the line of --if-none, or nothing, without a wait.
  for (const auto& [day, ifNone, out] :
       {std::tuple{"2025-03-27", "No news since your last call.", "No news since your last call.\r\n"},
        std::tuple{"2025-03-28", "", ""}}) {
    SCOPED_TRACE(day);
    std::vector<std::string> args = {"--caller", "Joe"};
    if (*ifNone) args.insert(args.end(), {"--if-none", ifNone});
    auto door = Door(day, args);
    EXPECT_EQ(door->ReadToEnd(), out);
    EXPECT_EQ(door->ExitCode(), 0) << Err();
    EXPECT_EQ(Calls(), CallsOf({std::string(day) + " u:Joe"}));
  }
  // Another caller's first call is a first call still.
  CallThrough("2025-03-28", {"--caller", "Ann", "--format", "asc"}, BulletinKind::Ascii, {1, 2, 3, 4});
  EXPECT_EQ(Calls(), CallsOf({"2025-03-28 u:Ann", "2025-03-28 u:Joe"}));
}

TEST_F(DoorTest, QEndsAtOnceWithWhatWasShownRecordedAndTheTerminalAsItWas) {
  auto door = Door("2025-03-25", {"--caller", "Joe"});
  const std::vector<std::string> pages = Pages(BulletinKind::Ansi, {1, 2, 3, 4});
  ASSERT_TRUE(door->ReadUntil(pages[0]));
  door->Type("xyz\x1b[A");  // no answer, and nothing echoed: the next bytes must be page 2's
  door->Type("\r");
  ASSERT_TRUE(door->ReadUntil(pages[0] + pages[1]));
  door->Type("q");
  EXPECT_EQ(door->ReadToEnd(), pages[0] + pages[1] + "\x1b[0m");
  EXPECT_EQ(door->ExitCode(), 0) << Err();
  // Items 3 (the 25th) and 4 (the 22nd) were not shown: the next call starts
  // from the 22nd, and item 2 (the 20th), seen, is not shown again.
  EXPECT_EQ(Calls(), CallsOf({"2025-03-22 u:Joe"}));
  CallThrough("2025-03-26", {"--caller", "Joe"}, BulletinKind::Ansi, {1, 3, 4});
}

TEST_F(DoorTest, TheTerminalIsRawWhileTheDoorWaitsAndPutBackAfter) {
  auto door = Door("2025-03-25", {"--caller", "Joe"});
  const termios before = door->Modes();
  ASSERT_TRUE(before.c_lflag & ECHO);
  ASSERT_TRUE(door->ReadUntil(Pages(BulletinKind::Ansi, {1, 2, 3, 4})[0]));
  const termios waiting = door->Modes();
  EXPECT_FALSE(waiting.c_lflag & (ECHO | ICANON | ISIG));
  EXPECT_FALSE(waiting.c_oflag & OPOST);  // CR LF goes out as CR LF, not CR CR LF
  EXPECT_FALSE(waiting.c_iflag & ICRNL);
  door->Type("Q");
  door->ReadToEnd();
  EXPECT_EQ(door->ExitCode(), 0);
  const termios after = door->Modes();
  EXPECT_EQ(after.c_lflag, before.c_lflag);
  EXPECT_EQ(after.c_iflag, before.c_iflag);
  EXPECT_EQ(after.c_oflag, before.c_oflag);
}

TEST_F(DoorTest, AHangUpInTheMiddleEndsTheDoorWithWhatWasShownRecorded) {
  auto door = Door("2025-03-25", {"--caller", "Joe"});
  const std::vector<std::string> pages = Pages(BulletinKind::Ansi, {1, 2, 3, 4});
  ASSERT_TRUE(door->ReadUntil(pages[0]));
  door->Type("\r");
  ASSERT_TRUE(door->ReadUntil(pages[0] + pages[1]));
  door->HangUp();
  EXPECT_EQ(door->ExitCode(), 0) << Err();
  EXPECT_EQ(Calls(), CallsOf({"2025-03-22 u:Joe"}));
}

TEST_F(DoorTest, TheIdleLimitEndsTheDoorToo) {
  auto door = Door("2025-03-25", {"--caller", "Joe", "--idle", "1"});
  const std::vector<std::string> pages = Pages(BulletinKind::Ansi, {1, 2, 3, 4});
  EXPECT_EQ(door->ReadToEnd(), pages[0] + "\x1b[0m");
  EXPECT_EQ(door->ExitCode(), 0) << Err();
  // Items 2, 3 and 4 not shown: from the 20th on next time.
  EXPECT_EQ(Calls(), CallsOf({"2025-03-20 u:Joe"}));
}

TEST_F(DoorTest, AFirstCallThatLeavesAnItemWithNoDateIsNotRecorded) {
  SetTable({Dated("Monday", 24, 3, 2025), Dated("Never saved", 0, 0, 0)});
  auto door = Door("2025-03-25", {"--caller", "Joe"});
  ASSERT_TRUE(door->ReadUntil(Pages(BulletinKind::Ansi, {1, 2})[0]));
  door->Type("Q");
  door->ReadToEnd();
  EXPECT_EQ(door->ExitCode(), 0);
  EXPECT_FALSE(fs::exists(board_ / "vsnews-calls.dat"));
  // All seen: recorded, and the undated item is not picked again.
  CallThrough("2025-03-25", {"--caller", "Joe"}, BulletinKind::Ansi, {1, 2});
  CallThrough("2025-03-26", {"--caller", "Joe"}, BulletinKind::Ansi, {});
}

// The drop files as the boards write them: DOOR32.SYS, DOOR.SYS (52 lines, and
// the short 31 padded with blank lines), CHAIN.TXT, DORINFO1.DEF; the caller by
// record number where the file has one, the terminal from its field.
TEST_F(DoorTest, EachDropFileGivesTheCallerAndTheTerminal) {
  const fs::path node = temp_.path() / "node1";
  fs::create_directory(node);
  std::string doorSys52 = "COM1:\r\n38400\r\n8\r\n1\r\n38400\r\nY\r\nY\r\nY\r\nY\r\nJoe Caller\r\nAnytown\r\n";
  doorSys52 += "555\r\n555\r\nSECRET\r\n50\r\n12\r\n01/01/71\r\n3600\r\n60\r\nNG\r\n24\r\nN\r\n\r\n\r\n01/01/99\r\n";
  doorSys52 += "7\r\nZ\r\n0\r\n0\r\n0\r\n9999\r\n";
  std::string doorSys31 = doorSys52;
  for (int i = 0; i < 21; ++i) doorSys31 += "\r\n";
  for (const char* more : {"01/01/70", "/bbs/", "/bbs/", "Sysop", "Joe", "00:05", "Y", "Y",    "Y", "7", "0",
                           "01/01/71", "12:00", "11:00", "9999",  "0",   "0",     "0", "None", "0", "0"})
    doorSys52 += std::string(more) + "\r\n";
  struct Case {
    std::string file, bytes, key;
    BulletinKind kind;
  };
  for (const Case& c : std::vector<Case>{
           {"DOOR32.SYS", "2\n5\n115200\nExample BBS\n42\nJoe Caller\nJoe\n50\n546\n0\n1\n", "n:42",
            BulletinKind::Ascii},
           {"door32.sys", "0\r\n0\r\n38400\r\nExample BBS\r\n43\r\nAnn\r\nAnn\r\n10\r\n60\r\n2\r\n1\r\n", "n:43",
            BulletinKind::Avatar},
           {"DOOR.SYS", doorSys52, "n:7", BulletinKind::Ascii},
           {"DOOR.SYS", doorSys31, "n:7", BulletinKind::Ascii},
           {"CHAIN.TXT", "44\nBOB\nBOB SMITH\n\n30\nM\n0\n01/01/71\n80\n25\n50\n0\n0\n1\n1\n", "n:44",
            BulletinKind::Ansi},
           {"DORINFO1.DEF", "EXAMPLE BBS\nSYSOP\n\nCOM1\n57600\n0\nJOE   \nCALLER\nANYTOWN\n0\n50\n60\n-1\n",
            "u:JOE%20CALLER", BulletinKind::Ascii},
       }) {
    SCOPED_TRACE(c.file + ", " + std::to_string(c.bytes.size()) + " bytes");
    fs::remove(board_ / "vsnews-calls.dat");
    support::WriteFile(node / c.file, c.bytes);
    CallThrough("2025-03-25", {"--dropfile", (node / c.file).string()}, c.kind, {1, 2, 3, 4});
    EXPECT_EQ(Calls(), CallsOf({"2025-03-25 " + c.key}));
    fs::remove(node / c.file);
  }
  // --format overrides the drop file's terminal.
  fs::remove(board_ / "vsnews-calls.dat");
  support::WriteFile(node / "DOOR32.SYS", "2\n5\n115200\nExample BBS\n42\nJoe Caller\nJoe\n50\n546\n0\n1\n");
  CallThrough("2025-03-25", {"--dropfile", (node / "DOOR32.SYS").string(), "--format", "ans"}, BulletinKind::Ansi,
              {1, 2, 3, 4});
  EXPECT_EQ(Calls(), CallsOf({"2025-03-25 n:42"}));
}

TEST_F(DoorTest, ADropFileThatCannotBeTakenShowsNothingAndRecordsNothing) {
  const fs::path node = temp_.path() / "node1";
  fs::create_directory(node);
  support::WriteFile(node / "DOOR32.SYS", "2\n5\n115200\nExample BBS\n42\nJoe Caller\nJoe\n50\n546\n9\n1\n");
  for (const fs::path& file : {node / "DOOR32.SYS", node / "missing.sys"}) {
    SCOPED_TRACE(file.string());
    auto door = Door("2025-03-25", {"--dropfile", file.string()});
    EXPECT_EQ(door->ReadToEnd(), "");
    EXPECT_EQ(door->ExitCode(), 1);
    EXPECT_NE(Err().find("nothing was shown"), std::string::npos) << Err();
    EXPECT_FALSE(fs::exists(board_ / "vsnews-calls.dat"));
  }
}

TEST_F(DoorTest, ACallerNameWithControlBytesIsStoredSafelyAndFoundAgain) {
  const std::string name = "Joe\x1b]0;owned\x07 %41";
  CallThrough("2025-03-25", {"--caller", name}, BulletinKind::Ansi, {1, 2, 3, 4});
  EXPECT_EQ(Calls(), CallsOf({"2025-03-25 u:Joe%1B]0;owned%07%20%2541"}));
  CallThrough("2025-03-26", {"--caller", name}, BulletinKind::Ansi, {3});
  // The name that its escapes would spell is another caller.
  CallThrough("2025-03-26", {"--caller", "Joe%1B]0;owned%07%20%2541"}, BulletinKind::Ansi, {1, 2, 3, 4});
}

// Two nodes show the news at once; the last one to finish must not lose the
// other's call. The test holds the file as a door would while both finish:
// each waits for it, then both calls stand.
TEST_F(DoorTest, TwoDoorsOfOneBoardAtOnceKeepBothCalls) {
  CallThrough("2025-03-24", {"--caller", "Carol"}, BulletinKind::Ansi, {1, 2, 3, 4});
  auto ann = Door("2025-03-25", {"--caller", "Ann"});
  auto bob = Door("2025-03-25", {"--caller", "Bob"});
  const std::vector<std::string> pages = Pages(BulletinKind::Ansi, {1, 2, 3, 4});
  for (size_t k = 1; k <= 4; ++k) {
    ASSERT_TRUE(ann->ReadUntil(Joined(pages, k)));
    ASSERT_TRUE(bob->ReadUntil(Joined(pages, k)));
    if (k < 4) {
      ann->Type("\r");
      bob->Type("\r");
    }
  }
  const int held = open((board_ / "vsnews-calls.dat").c_str(), O_RDONLY);
  ASSERT_GE(held, 0);
  ASSERT_EQ(flock(held, LOCK_EX), 0);
  ann->Type("\r");
  bob->Type("\r");
  EXPECT_TRUE(ann->ReadUntil(Joined(pages, 4) + "\x1b[0m"));
  EXPECT_TRUE(bob->ReadUntil(Joined(pages, 4) + "\x1b[0m"));
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_TRUE(ann->Running());
  EXPECT_TRUE(bob->Running());
  close(held);
  EXPECT_EQ(ann->ExitCode(), 0);
  EXPECT_EQ(bob->ExitCode(), 0);
  EXPECT_EQ(Calls(), CallsOf({"2025-03-25 u:Ann", "2025-03-25 u:Bob", "2025-03-24 u:Carol"}));
}

}  // namespace
}  // namespace scripting::testing
