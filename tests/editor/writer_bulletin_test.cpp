// The three bulletin files, byte for byte. The expected bytes are spelled out
// here, code by code, rather than produced by the writer's own layout helpers.
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "editor/bulletin_writer.h"
#include "flow_fixture.h"
#include "platform/dos_errors.h"
#include "support/file_bytes.h"

namespace editor {
namespace {

namespace fs = std::filesystem;

const std::string kCredit = "Vestamar 6.22 news bulletin";
const std::string kCrLf = "\r\n";

using support::ReadFile;
using support::WriteFile;

std::string E(const std::string& s) { return "\x1b[" + s; }  // an ANSI sequence
std::string K() { return E("K"); }
std::string Avt(uint8_t attribute) { return std::string("\x16\x01", 2) + static_cast<char>(attribute); }
const std::string kAvtEol = "\x16\x07";
std::string Rule(int n, char c = '\xC4') { return std::string(static_cast<size_t>(n), c); }

common::NewsItem Item(uint8_t header, uint8_t line, uint8_t text, uint8_t back, std::string_view title, uint16_t day,
                      uint16_t month, uint16_t year, std::vector<std::string> lines) {
  common::NewsItem item;
  item.HeaderColour = header;
  item.LineColour = line;
  item.TextColour = text;
  item.BackColour = back;
  item.Header = title;
  item.Day = day;
  item.Month = month;
  item.Year = year;
  for (size_t i = 0; i < lines.size(); ++i) item.Lines[i] = lines[i];
  return item;
}

class BulletinWriterTest : public testing::FlowTest {
 protected:
  void SetUp() override {
    FlowTest::SetUp();
    auto& c = state.Config;
    c.LineChar = 0xC4;
    c.Prompt = "Press ENTER";  // 11 characters: odd
    c.EzycomMode = 0;
    c.AnsiFileName = "NEWS.ANS";
    c.AvatarFileName = "NEWS.AVT";
    c.AsciiFileName = "NEWS.ASC";
    c.PrinterOutput = 0;
  }

  // Three items that show the edges: single-digit dates, blank lines at the
  // start, in the middle (spaces only, and empty) and at the end, an item that
  // is all blank, CP437 bytes above 127, and a background that changes.
  void LoadThreeItems() {
    auto& t = state.Table;
    t.ItemCount = 3;
    t.Item(1) =
        Item(14, 9, 7, 1, "Caf\x82 opens \xAE\xAF", 5, 3, 1995, {"", "Hello \xDB\xB0 world", "   ", "Last line", "  "});
    t.Item(2) = Item(15, 8, 10, 0, "Second item", 15, 12, 1995, {});
    t.Item(3) = Item(12, 4, 15, 4, "Third", 5, 12, 1995, {"One", "", "Three"});
  }

  void Write() { WriteBulletinFiles(state, WriteMode::Silent); }
  std::string AnsFile() { return ReadFile("NEWS.ANS"); }
  std::string AvtFile() { return ReadFile("NEWS.AVT"); }
  std::string AscFile() { return ReadFile("NEWS.ASC"); }
};

TEST_F(BulletinWriterTest, AnsiFileByteForByte) {
  LoadThreeItems();
  Write();
  const std::string prompt = "Press ENTER";
  std::string x;
  // The file starts from normal attributes: a board may leave the caller's
  // terminal in reverse video or underline, which the DOS release's first
  // codes did not switch off (the one change to the DOS release's bytes).
  x += E("0m");
  // Item 1: from the start state (nothing bright), background 1.
  x += E("40m") + E("1;30m") + E("H") + E("2J") + kCredit + kCrLf;
  x += E("33m") + E("44m") + "Caf\x82 opens \xAE\xAF" + kCrLf;
  x += K() + E("37m") + "5" + E("34m") + "/" + E("37m") + "3" + E("34m") + "/" + E("37m") + "1995" + E("34m") + " " +
       Rule(68) + kCrLf;
  x += K() + kCrLf;
  x += E("0;44;37m") + " " + K() + kCrLf;
  x += " Hello \xDB\xB0 world" + K() + kCrLf;
  x += "    " + K() + kCrLf;
  x += " Last line" + K() + kCrLf;
  x += E("1;34m") + K() + kCrLf;
  x += K() + Rule(32) + "[" + E("37m") + prompt + E("34m") + "]" + Rule(32) + kCrLf;
  x += E("0;44;37m") + "\x01" + kCrLf;
  // Item 2: all blank, so line 1 alone; 15/12 takes 67 line characters.
  x += E("40m") + E("1;30m") + E("H") + E("2J") + kCredit + kCrLf;
  x += E("37m") + E("40m") + "Second item" + kCrLf;
  x += K() + E("37m") + "15" + E("30m") + "/" + E("37m") + "12" + E("30m") + "/" + E("37m") + "1995" + E("30m") + " " +
       Rule(67) + kCrLf;
  x += K() + kCrLf;
  x += E("32m") + " " + K() + kCrLf;
  x += E("30m") + K() + kCrLf;
  x += K() + Rule(32) + "[" + E("37m") + prompt + E("30m") + "]" + Rule(32) + kCrLf;
  x += E("0;40;37m") + "\x01" + kCrLf;
  // Item 3: a dark line colour on red, so bright goes on and off in the date.
  x += E("40m") + E("1;30m") + E("H") + E("2J") + kCredit + kCrLf;
  x += E("31m") + E("41m") + "Third" + kCrLf;
  x += K() + E("37m") + "5" + E("0;41;31m") + "/" + E("1;37m") + "12" + E("0;41;31m") + "/" + E("1;37m") + "1995" +
       E("0;41;31m") + " " + Rule(67) + kCrLf;
  x += K() + kCrLf;
  x += E("1;37m") + " One" + K() + kCrLf;
  x += " " + K() + kCrLf;
  x += " Three" + K() + kCrLf;
  x += E("0;41;31m") + K() + kCrLf;
  x += K() + Rule(32) + "[" + E("1;37m") + prompt + E("0;41;31m") + "]" + Rule(32) + kCrLf;
  x += E("37m") + "\x01" + kCrLf;
  // The ending: no line end after the space without Ezycom.
  x += E("37m") + E("40m") + " ";
  EXPECT_EQ(AnsFile(), x);
  // The run leaves the colour state as it started.
  EXPECT_EQ(state.Ansi.AnsiBack, 0);
  EXPECT_EQ(state.Ansi.AnsiBright, 0);
  EXPECT_EQ(state.Ansi.AnsiBlink, 0);
}

TEST_F(BulletinWriterTest, AvatarFileByteForByte) {
  LoadThreeItems();
  Write();
  const std::string prompt = "Press ENTER";
  std::string x;
  x += "\x0c" + Avt(0x08) + kCredit + kCrLf;
  x += Avt(0x1E) + "Caf\x82 opens \xAE\xAF" + kCrLf;
  x += kAvtEol + Avt(0x1F) + "5" + Avt(0x19) + "/" + Avt(0x1F) + "3" + Avt(0x19) + "/" + Avt(0x1F) + "1995" +
       Avt(0x19) + " " + Rule(68) + kCrLf;
  x += kAvtEol + kCrLf;
  x += Avt(0x17) + " " + kAvtEol + kCrLf;
  x += " Hello \xDB\xB0 world" + kAvtEol + kCrLf;
  x += "    " + kAvtEol + kCrLf;
  x += " Last line" + kAvtEol + kCrLf;
  x += Avt(0x19) + kAvtEol + kCrLf;
  x += kAvtEol + Rule(32) + "[" + Avt(0x1F) + prompt + Avt(0x19) + "]" + Rule(32) + kCrLf;
  x += Avt(0x07) + "\x01" + kCrLf;

  x += "\x0c" + Avt(0x08) + kCredit + kCrLf;
  x += Avt(0x0F) + "Second item" + kCrLf;
  x += kAvtEol + Avt(0x0F) + "15" + Avt(0x08) + "/" + Avt(0x0F) + "12" + Avt(0x08) + "/" + Avt(0x0F) + "1995" +
       Avt(0x08) + " " + Rule(67) + kCrLf;
  x += kAvtEol + kCrLf;
  x += Avt(0x0A) + " " + kAvtEol + kCrLf;
  x += Avt(0x08) + kAvtEol + kCrLf;
  x += kAvtEol + Rule(32) + "[" + Avt(0x0F) + prompt + Avt(0x08) + "]" + Rule(32) + kCrLf;
  x += Avt(0x07) + "\x01" + kCrLf;

  x += "\x0c" + Avt(0x08) + kCredit + kCrLf;
  x += Avt(0x4C) + "Third" + kCrLf;
  x += kAvtEol + Avt(0x4F) + "5" + Avt(0x44) + "/" + Avt(0x4F) + "12" + Avt(0x44) + "/" + Avt(0x4F) + "1995" +
       Avt(0x44) + " " + Rule(67) + kCrLf;
  x += kAvtEol + kCrLf;
  x += Avt(0x4F) + " One" + kAvtEol + kCrLf;
  x += " " + kAvtEol + kCrLf;
  x += " Three" + kAvtEol + kCrLf;
  x += Avt(0x44) + kAvtEol + kCrLf;
  x += kAvtEol + Rule(32) + "[" + Avt(0x4F) + prompt + Avt(0x44) + "]" + Rule(32) + kCrLf;
  x += Avt(0x07) + "\x01" + kCrLf;

  x += Avt(0x07) + " ";
  EXPECT_EQ(AvtFile(), x);
}

TEST_F(BulletinWriterTest, AsciiFileByteForByte) {
  LoadThreeItems();
  Write();
  const std::string promptRow = Rule(32) + "[Press ENTER]" + Rule(32) + kCrLf;
  std::string x;
  x += kCredit + kCrLf + "Caf\x82 opens \xAE\xAF" + kCrLf;
  x += "5/3/1995 " + Rule(68) + kCrLf;
  x += kCrLf;  // a single-digit day or month brings the spacer row
  x += " " + kCrLf + " Hello \xDB\xB0 world" + kCrLf + "    " + kCrLf + " Last line" + kCrLf;
  x += kCrLf + promptRow + "\x01" + kCrLf;

  x += kCredit + kCrLf + "Second item" + kCrLf;
  x += "15/12/1995 " + Rule(67) + kCrLf;  // no spacer row
  x += " " + kCrLf;
  x += kCrLf + promptRow + "\x01" + kCrLf;

  x += kCredit + kCrLf + "Third" + kCrLf;
  x += "5/12/1995 " + Rule(67) + kCrLf;
  x += kCrLf;
  x += " One" + kCrLf + " " + kCrLf + " Three" + kCrLf;
  x += kCrLf + promptRow + "\x01" + kCrLf;
  EXPECT_EQ(AscFile(), x);
}

// Under the Ezycom option each file is the same, framed by 05h and 04h rows.
TEST_F(BulletinWriterTest, EzycomMarksFrameEveryFile) {
  LoadThreeItems();
  Write();
  const std::string ans = AnsFile(), avt = AvtFile(), asc = AscFile();
  ASSERT_FALSE(ans.empty());

  state.Config.EzycomMode = 1;
  state.Ansi = {};
  Write();
  const std::string start = "\x05\r\n", end = "\x04\r\n";
  EXPECT_EQ(AnsFile(), start + ans + end);
  EXPECT_EQ(AvtFile(), start + avt + end);
  EXPECT_EQ(AscFile(), start + asc + end);
}

// Every prompt row is 77 characters: N line characters, the bracketed prompt,
// N - 1 and one more for an odd length.
TEST_F(BulletinWriterTest, PromptRowsOfEveryLength) {
  struct Case {
    std::string prompt;
    int before, after;
  };
  const std::string forty(40, 'p');
  const std::vector<Case> cases = {
      {"", 38, 37}, {"Press Ret!", 33, 32}, {"Press ENTER", 32, 32}, {forty, 18, 17}, {"x", 37, 37},
  };
  state.Table.ItemCount = 1;
  state.Table.Item(1) = Item(7, 7, 7, 0, "H", 20, 11, 1995, {"text"});
  state.Config.LineChar = '=';
  for (const Case& c : cases) {
    SCOPED_TRACE("prompt of " + std::to_string(c.prompt.size()));
    state.Config.Prompt = c.prompt;
    Write();
    const std::string row = Rule(c.before, '=') + "[" + c.prompt + "]" + Rule(c.after, '=');
    EXPECT_EQ(row.size(), 77u);
    EXPECT_NE(AscFile().find(kCrLf + row + kCrLf + "\x01"), std::string::npos) << AscFile();
    EXPECT_NE(AnsFile().find(Rule(c.before, '=') + "["), std::string::npos);
    EXPECT_NE(AnsFile().find("]" + Rule(c.after, '=') + kCrLf), std::string::npos);
  }
}

// A damaged prompt length reads as the field's 40 characters.
TEST_F(BulletinWriterTest, DamagedPromptLengthReadsAsCapacity) {
  state.Table.ItemCount = 1;
  state.Table.Item(1) = Item(7, 7, 7, 0, "H", 20, 11, 1995, {"text"});
  state.Config.LineChar = '=';
  state.Config.Prompt = std::string(40, 'p');
  state.Config.Prompt.length = 200;
  Write();
  const std::string row = Rule(18, '=') + "[" + std::string(40, 'p') + "]" + Rule(17, '=');
  EXPECT_NE(AscFile().find(kCrLf + row + kCrLf), std::string::npos) << AscFile();
}

// The colour state is the run's, not the file's: a writer call starts from
// whatever the last one left, and leaves it back at the start values.
TEST_F(BulletinWriterTest, AStateLeftByAnEarlierRunGivesWayToNormalAttributes) {
  state.Table.ItemCount = 1;
  state.Table.Item(1) = Item(15, 9, 7, 2, "One", 20, 11, 1995, {"text"});
  state.Ansi = {3, 1, 1};  // background 3, bright and blinking
  Write();
  // The file's first code sets every attribute back to normal, and the
  // emitter's state with it: a state left bright and blinking by an earlier
  // run is not taken for the terminal's any more (the DOS release sent
  // 40m 0;1;40;30m here, on the terminal's state as the last file left it).
  const std::string first = E("0m") + E("40m") + E("1;30m") + E("H") + E("2J");
  EXPECT_EQ(AnsFile().substr(0, first.size()), first);
  EXPECT_EQ(state.Ansi.AnsiBack, 0);
  EXPECT_EQ(state.Ansi.AnsiBright, 0);
  EXPECT_EQ(state.Ansi.AnsiBlink, 0);

  // From there a second run gives what a fresh start gives, and again the same.
  Write();
  const std::string second = AnsFile();
  const std::string fresh = E("0m") + E("40m") + E("1;30m") + E("H") + E("2J");
  EXPECT_EQ(second.substr(0, fresh.size()), fresh);
  Write();
  EXPECT_EQ(AnsFile(), second);
}

// Colour fields out of range (a damaged or converted file) pick the ANSI digits
// by their low bits; nothing reads past a table.
TEST_F(BulletinWriterTest, OutOfRangeColoursTakeTheirLowBits) {
  state.Table.ItemCount = 1;
  state.Table.Item(1) = Item(200, 7, 7, 12, "Odd", 20, 11, 1995, {"text"});
  Write();
  const std::string ans = AnsFile();
  // 200 is bright, blinking black; background 12 selects 4 (red).
  EXPECT_NE(ans.find(E("5;30m") + E("41m") + "Odd" + kCrLf), std::string::npos);
  // The reset form that follows re-sends the masked background.
  EXPECT_NE(ans.find(K() + E("0;1;41;37m") + "20"), std::string::npos);
  // AVATAR sends the attribute byte as the PC builds it, without bit 7.
  EXPECT_NE(AvtFile().find(Avt(0x08) + "Odd" + kCrLf), std::string::npos);
}

TEST_F(BulletinWriterTest, WritingTwiceGivesIdenticalFiles) {
  LoadThreeItems();
  Write();
  const std::string ans = AnsFile(), avt = AvtFile(), asc = AscFile();
  Write();
  EXPECT_EQ(AnsFile(), ans);
  EXPECT_EQ(AvtFile(), avt);
  EXPECT_EQ(AscFile(), asc);
}

// An existing bulletin whose case differs from the configured name is the one
// replaced, as DOS would have it; no second file appears.
TEST_F(BulletinWriterTest, ReplacesAnExistingFileWhateverItsCase) {
  LoadThreeItems();
  state.Config.AsciiFileName = "news.asc";
  WriteFile("NEWS.ASC", "old");
  Write();
  EXPECT_FALSE(fs::exists("news.asc"));
  EXPECT_NE(ReadFile("NEWS.ASC"), "old");
  EXPECT_EQ(ReadFile("NEWS.ASC").substr(0, kCredit.size()), kCredit);
}

// A bulletin that cannot be made stops the run with the DOS error; the old file
// stays whole and nothing after it is written.
TEST_F(BulletinWriterTest, UnwritableBulletinStopsWithIoError) {
  LoadThreeItems();
  state.Config.AvatarFileName = "no/NEWS.AVT";  // a folder that does not exist
  WriteFile("NEWS.ASC", "old ascii");
  try {
    Write();
    FAIL() << "no IoError";
  } catch (const platform::IoError& e) {
    EXPECT_TRUE(e.code == platform::dos::kPathNotFound || e.code == platform::dos::kFileNotFound) << e.code;
  }
  EXPECT_TRUE(fs::exists("NEWS.ANS"));  // the one before it is complete
  EXPECT_EQ(ReadFile("NEWS.ASC"), "old ascii");
  // No temporary is left behind.
  int files = 0;
  for (const auto& e : fs::directory_iterator(".")) files += e.is_regular_file() ? 1 : 0;
  EXPECT_EQ(files, 2);
}

}  // namespace
}  // namespace editor
