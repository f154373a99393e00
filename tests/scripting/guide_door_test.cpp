// The door as docs/operator-guide.md tells each board to run it, taken from
// the guide itself: every block after "<!-- test: door BOARD -->" is that
// board's own configuration of the door (a command line, a menu entry, a door
// entry, a script). Each is run as its board runs it: the board's codes filled
// in, a drop file written as that board's source writes one (or the name it
// passes), a caller on a pseudo-terminal pressing Return after each item. The
// README's door line is run the same way.
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <regex>

#include "door_pty.h"
#include "layout/bulletin_file.h"
#include "man_renderers.h"
#include "scripting/door_caller.h"
#include "support/board_files.h"
#include "support/file_bytes.h"
#include "support/shell.h"
#include "support/temp_dir.h"
#include "vsnews_fixture.h"

namespace scripting::testing {
namespace {

namespace fs = std::filesystem;

// The blocks after each marker "<!-- test: door NAME -->" of a document, by NAME.
std::map<std::string, std::string> DoorBlocks(const fs::path& document) {
  std::ifstream in(document);
  std::map<std::string, std::string> blocks;
  std::string name, block;
  bool inside = false;
  // The name takes only lowercase letters and digits and the marker must fill its line; with a
  // trailing blank it is ordinary text, and the tests then miss that name.
  const std::regex marker("^<!-- test: door ([a-z0-9]+) -->$");
  for (std::string line; std::getline(in, line);) {
    std::smatch m;
    if (inside) {
      // A block is stored only at its closing fence, so an unclosed one is left out; a second
      // block of the same name replaces the first.
      if (line == "```") {
        blocks[name] = block;
        inside = false;
        // Without this the next fence in the document, marked or not, would be read as this
        // board's block.
        name.clear();
      } else {
        block += line + "\n";
      }
    } else if (std::regex_match(line, m, marker)) {
      name = m[1];
      block.clear();
    } else if (!name.empty() && line.rfind("```", 0) == 0) {
      // A prefix is enough to open a block, so a fence with a language after it counts too; the
      // fence line itself stays out of the block.
      inside = true;
    }
  }
  return blocks;
}

std::string Replaced(std::string s, const std::string& from, const std::string& to) {
  // The search goes on behind the inserted text, so a replacement that contains the searched text
  // is not replaced again. The searched text must not be empty: it would be found at every step
  // and the loop would not end.
  for (size_t at = 0; (at = s.find(from, at)) != std::string::npos; at += to.size()) s.replace(at, from.size(), to);
  return s;
}

// Words as the shell would pass them.
std::string ShellLine(const std::vector<std::string>& words) {
  std::string line;
  // Each word is quoted by itself, so a path or name with a blank in it stays one argument.
  for (const std::string& w : words) line += (line.empty() ? "" : " ") + support::ShellQuote(w);
  return line;
}

class GuideDoorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(board_);
    fs::create_directories(node_);
    const common::ConfigRecord config = support::SampleConfig();
    support::WriteFile(board_ / "config.dat", support::Bytes(config.Encode()));
    table_.ItemCount = 2;
    for (int n = 1; n <= 2; ++n) {
      common::NewsItem& item = table_.Item(n);
      item.HeaderColour = 14;
      item.LineColour = 9;
      item.TextColour = 7;
      item.BackColour = 1;
      // The header and the first text line hold bytes above 7F (box drawing and an accented e in
      // code page 437), so a page sent raw differs from the same page sent as UTF-8.
      item.Header = "Item " + std::to_string(n) + " \xC9\xCD\xBB";
      // The day before the clock that Call sets.
      item.Day = 24;
      item.Month = 3;
      item.Year = 2025;
      item.Lines[0] = "Caf\x82 " + std::to_string(n);
    }
    ASSERT_TRUE(common::SaveNewsTable((board_ / "vs6.dat").string(), table_).ok());
  }

  // The paths of the documents onto this test's folders.
  std::string Mapped(std::string s) const {
    // Each replacement also reads what the one before put in, so the programs' folder must not
    // itself contain the documents' board or Talisman path.
    s = Replaced(s, "/usr/local/bin/", VS_BIN_DIR "/");
    s = Replaced(s, "/bbs/news", board_.string());
    return Replaced(s, "/talisman", (temp_.path() / "talisman").string());
  }

  // A first call through the shell line: Return after each page; then the
  // caller's record.
  void Call(const std::string& line, bool utf8, const std::string& key) {
    SCOPED_TRACE(line);
    // The blocks of a test share one board folder and mostly the key n:42; a record left by the
    // previous board would make this no first call.
    fs::remove(board_ / "vsnews-calls.dat");
    auto door = PtyDoor::Shell(board_, "2025-03-25 12:00:00", line, temp_.path() / "err");
    common::AnsiState ansi;
    const std::vector<int> items = {1, 2};
    const std::string file =
        layout::BulletinBytes(layout::BulletinKind::Ansi, table_, items, support::SampleConfig(), ansi);
    std::string sent;
    size_t from = 0;
    // A page ends before the bytes 01 0D 0A, which are not expected from the door. With the mark
    // at 500, the page is bytes 0 to 499 and the next one starts at 503.
    for (size_t at; (at = file.find("\x01\r\n", from)) != std::string::npos; from = at + 3) {
      const std::string page = file.substr(from, at - from);
      sent += utf8 ? PageAsUtf8(page) : page;
      // Return is typed only once everything up to this page has arrived. A failure here leaves
      // Call alone; the test goes on with its next board.
      ASSERT_TRUE(door->ReadUntil(sent));
      door->Type("\r");
    }
    // The whole output is compared: the pages, then one colour reset, with no echo of the typed
    // Returns.
    EXPECT_EQ(door->ReadToEnd(), sent + "\x1b[0m");
    EXPECT_EQ(door->ExitCode(), 0) << support::ReadFile(temp_.path() / "err");
    // Comparing the whole file also shows that exactly one caller was noted, under the day the
    // door was started with.
    EXPECT_EQ(support::ReadFile(board_ / "vsnews-calls.dat"),
              "# vsnews door: the day of each caller's last call\n2025-03-25 " + key + "\n");
  }

  // Must stay ahead of the two paths below, which are built from it in order of declaration.
  support::TempDir temp_{"vsguidedoor"};
  const fs::path board_ = temp_.path() / "board";
  const fs::path node_ = temp_.path() / "node1";
  common::NewsTable table_;
};

TEST_F(GuideDoorTest, EachBoardsDoorRunsAsTheGuideConfiguresIt) {
  const auto blocks = DoorBlocks(VS_SOURCE_DIR "/docs/operator-guide.md");
  for (const char* board : {"synchronet", "mystic", "enigma", "wwiv", "vision3", "talisman"})
    ASSERT_EQ(blocks.count(board), 1u) << "the guide shows no door for " << board;

  {
    SCOPED_TRACE(
        "Synchronet: its Command Line, %n the node's folder with its slash; DOOR32.SYS as a native "
        "program gets it, with LF line ends (xtrn_sec.cpp)");
    support::WriteFile(node_ / "DOOR32.SYS",
                       "0\n-1\n38400\nSynchronet BBS for Linux v3.22a\n42\nJoe Caller\nJoe\n50\n60\n1\n1\n");
    std::string line = blocks.at("synchronet");
    // Only the first line of the block is the command. The node's folder is put in with its slash
    // because the board's code includes it.
    line = Replaced(line.substr(0, line.find('\n')), "%n", node_.string() + "/");
    Call(Mapped(line), false, "n:42");
  }
  {
    SCOPED_TRACE("Mystic: the menu command's data through /bin/sh, %H the caller's handle");
    std::string line = blocks.at("mystic");
    // No drop file is written here, so the caller is known by name: the key starts with u: and the
    // blank in it becomes %20. Any quoting around the handle has to come from the guide's own
    // line.
    Call(Mapped(Replaced(line.substr(0, line.find('\n')), "%H", "Joe Caller")), false, "u:Joe%20Caller");
  }
  {
    SCOPED_TRACE("ENiGMA: cmd and args of the abracadabra menu, {dropFilePath} its DOOR32.SYS (dropfile.js)");
    support::WriteFile(node_ / "door32.sys",
                       "2\r\n-1\r\n115200\r\nExample BBS\r\n42\r\nJoe Caller\r\njoe\r\n30\r\n546\r\n1\r\n1\r\n");
    const std::string& text = blocks.at("enigma");
    std::smatch cmd, args;
    ASSERT_TRUE(std::regex_search(text, cmd, std::regex("\\n\\s*cmd: (\\S+)\\n")));
    // The list must stand on one line, since the dot does not match a line end, and must parse as
    // JSON.
    ASSERT_TRUE(std::regex_search(text, args, std::regex("\\n\\s*args: (\\[.*\\])\\n")));
    std::vector<std::string> words = {cmd[1]};
    for (const auto& a : nlohmann::json::parse(args[1].str())) {
      words.push_back(Replaced(a.get<std::string>(), "{dropFilePath}", (node_ / "door32.sys").string()));
    }
    // Call expects raw code page 437 bytes here, so the guide has to tell the board to read them
    // as such.
    EXPECT_NE(text.find("encoding: cp437"), std::string::npos);
    Call(Mapped(ShellLine(words)), false, "n:42");
  }
  {
    SCOPED_TRACE("WWIV: LOGON_CMD of wwiv.ini, %E its door32.sys (dropfile.cpp)");
    support::WriteFile(node_ / "door32.sys", "0\n0\n38400\nWWIV 5.9\n42\nJoe Caller\nJOE\n50\n3600\n1\n1\n");
    const std::string& text = blocks.at("wwiv");
    std::smatch m;
    ASSERT_TRUE(std::regex_search(text, m, std::regex("LOGON_CMD = ([^\\n]+)\\n")));
    // The door talks over its standard input and output in this test, so the guide's entry must
    // ask for that.
    EXPECT_NE(text.find("SPAWNOPT[LOGON] = STDIO"), std::string::npos);
    Call(Mapped(Replaced(m[1], "%E", (node_ / "door32.sys").string())), false, "n:42");
  }
  {
    SCOPED_TRACE("ViSiON/3: the commands of its door entry, {DROPFILE} its DOOR32.SYS (door_handler_dropfiles.go)");
    support::WriteFile(node_ / "DOOR32.SYS",
                       "0\r\n0\r\n38400\r\nExample BBS\r\n42\r\nJoe Caller\r\nJoe\r\n10\r\n60\r\n1\r\n1\r\n");
    const nlohmann::json entry = nlohmann::json::parse(blocks.at("vision3"));
    EXPECT_EQ(entry.at("dropfile_type"), "DOOR32.SYS");
    std::vector<std::string> words;
    for (const auto& w : entry.at("commands"))
      words.push_back(Replaced(w.get<std::string>(), "{DROPFILE}", (node_ / "DOOR32.SYS").string()));
    // The one board whose pages are expected as UTF-8.
    Call(Mapped(ShellLine(words)), true, "n:42");
  }
  {
    SCOPED_TRACE("Talisman: the script RUNDOOR runs with the node's number, its temp/1/door.sys");
    const fs::path temp = temp_.path() / "talisman" / "temp" / "1";
    fs::create_directories(temp);
    std::string doorSys = "COM0:\r\n0\r\n8\r\n1\r\n0\r\nY\r\nY\r\nY\r\nY\r\nJoe Caller\r\nAnytown\r\n\r\n\r\n\r\n";
    doorSys += "10\r\n3\r\n03/24/25\r\n3600\r\n60\r\nGR\r\n25\r\nN\r\n\r\n1\r\n01/01/99\r\n42\r\nZ\r\n";
    support::WriteFile(temp / "door.sys", doorSys);
    const fs::path script = temp_.path() / "vestamar-news";
    support::WriteFile(script, Mapped(blocks.at("talisman")));
    // The shell runs the script by its path, which needs the execute permission.
    fs::permissions(script, fs::perms::owner_all);
    Call(support::ShellQuote(script.string()) + " 1", false, "n:42");
  }
}

TEST_F(GuideDoorTest, TheReadmesDoorLineRunsAndTheManualPageShowsIt) {
  const auto blocks = DoorBlocks(VS_SOURCE_DIR "/README.md");
  ASSERT_EQ(blocks.count("readme"), 1u) << "the README shows no door line";
  std::string line = blocks.at("readme");
  line = line.substr(0, line.find('\n'));
  // Replaced leaves a line without the path as it is, and the door would then look for the drop
  // file outside the test's folder.
  ASSERT_NE(line.find("/sbbs/node1/DOOR32.SYS"), std::string::npos) << line;
  support::WriteFile(node_ / "DOOR32.SYS", "0\n-1\n38400\nSynchronet\n42\nJoe Caller\nJoe\n50\n60\n1\n1\n");
  // The programs' folder on PATH, as the README's commands take it.
  Call("PATH=" VS_BIN_DIR ":$PATH; " + Mapped(Replaced(line, "/sbbs/node1", node_.string())), false, "n:42");

  // vsnews(1) shows the same line among its examples.
  const std::vector<std::string> renderers = ManRenderers();
  // Skipping comes after the call, so the README's line is tested even where no renderer is
  // installed.
  if (renderers.empty()) GTEST_SKIP() << "neither mandoc nor groff is installed";
  for (const std::string& renderer : renderers) {
    SCOPED_TRACE(renderer);
    ASSERT_EQ(support::RunBash("cd " + support::ShellQuote(temp_.path().string()) + " && " + renderer +
                               " '" VS_SOURCE_DIR "/docs/man/vsnews.1' 2>&1 | col -bx > page.txt"),
              0);
    // The unmapped line is searched for, and it has to fit on one rendered line: a wrapped one is
    // not found.
    EXPECT_NE(support::ReadFile(temp_.path() / "page.txt").find(line), std::string::npos) << line;
  }
}

}  // namespace
}  // namespace scripting::testing
