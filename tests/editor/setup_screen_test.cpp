// The setup screen: every setting with what it refuses, the press animations,
// the history option's effect on vs6his.dat, and config.dat after each change.
#include <string>
#include <vector>

#include "common/config_file.h"
#include "common/history_file.h"
#include "editor/history_log.h"
#include "editor/screens/setup_settings.h"
#include "editor/setup_screen.h"
#include "item_test_support.h"
#include "platform/files.h"
#include "toolkit/buttons.h"

namespace editor::testing {
namespace {

// Runs the setup menu and its nine setting editors on scripted keys and clicks, then compares the
// configuration in memory and in config.dat with an expected record. A case starts from this base
// record, saved to disk by Prepare() after Fresh(), queues its input and a closing q, and runs the
// flow to its end. Hooks on numbered key reads and on pauses look at the screen while the flow is
// still running. The last group follows the history option, whose answer can create, keep, empty
// or delete vs6his.dat depending on the whole records in it.
common::ConfigRecord BaseConfig() {
  common::ConfigRecord c;
  c.LineChar = 0xC4;
  c.Justification = 1;
  c.Prompt.Set("Press Enter to go on");
  // Each reserved byte gets its own value, so the comparison of whole records notices when a save
  // drops or moves one of them.
  for (size_t i = 0; i < c.Reserved.size(); ++i) c.Reserved[i] = static_cast<uint8_t>(0xA0 + i);
  c.EzycomMode = 0;
  c.AnsiFileName.Set("NEWS.ANS");
  c.AvatarFileName.Set("NEWS.AVT");
  c.AsciiFileName.Set("NEWS.ASC");
  c.PrinterOutput = 0;
  c.HistoryOn = 0;
  return c;
}

class SetupScreenTest : public ItemFlowTest {
 protected:
  void SetUp() override {
    ItemFlowTest::SetUp();
    Prepare();
  }
  // Memory and disk must start out equal: a case in which the setting is refused still reads
  // config.dat and expects the base record there. Tests that call Fresh() call this after it.
  void Prepare() {
    state.Config = BaseConfig();
    ASSERT_TRUE(common::SaveConfig(state.Config, "config.dat").ok());
  }
  static common::ConfigRecord OnDisk() {
    const auto bytes = platform::ReadWholeFile("config.dat");
    EXPECT_TRUE(bytes && bytes->size() == common::ConfigRecord::kSize);
    // The check above only reports, as a function that returns a value cannot use ASSERT. This
    // return keeps Decode from reading a missing or short buffer.
    if (!bytes || bytes->size() < common::ConfigRecord::kSize) return {};
    return common::ConfigRecord::Decode(bytes->data());
  }
  // The result is true when the menu returned by itself, so the script has to contain the q that
  // leaves it.
  bool RunSetup() {
    return Run([&] { SetupMenu(state); });
  }
};

// One row of the settings table: what is typed or clicked after the menu opens, and how the base
// record should differ afterwards. An empty change means that the input must be refused or
// ignored.
struct SettingCase {
  const char* what;
  std::function<void(platform::ScriptedBackend&)> input;
  std::function<void(common::ConfigRecord&)> change;  // applied to the base record
};

// Takes key codes as numbers, so keys of two codes, such as kF1 or kX + 72, can stand in the same
// list as characters. Typed() below is for plain text, with \r as Enter.
void In(platform::ScriptedBackend& s, const std::vector<int>& keys) { Queue(s, keys); }
void Typed(platform::ScriptedBackend& s, const std::string& text) { s.Keys(text); }

TEST_F(SetupScreenTest, EachSettingTakesWhatItAcceptsAndRefusesTheRest) {
  // Both strings are longer than their fields: the prompt keeps 40 of these 50 characters, and a
  // file name keeps ABCDEFGHIJKL, the first 12 of the 20 letters.
  const std::string fifty(50, 'p');
  const std::string twenty = "ABCDEFGHIJKLMNOPQRST";
  // clang-format off
  const std::vector<SettingCase> cases = {
      {"1 with =", [](auto& s) { In(s, {'1', '='}); }, [](auto& c) { c.LineChar = '='; }},
      {"1 with Enter", [](auto& s) { In(s, {'1', kEnter}); }, [](auto&) {}},
      {"1 with Esc", [](auto& s) { In(s, {'1', kEsc}); }, [](auto&) {}},
      {"1 with Tab", [](auto& s) { In(s, {'1', kTab}); }, [](auto&) {}},
      {"1 with code 30", [](auto& s) { In(s, {'1', 30}); }, [](auto&) {}},
      {"1 with Ctrl+A", [](auto& s) { In(s, {'1', 1}); }, [](auto& c) { c.LineChar = 1; }},
      {"1 with Backspace", [](auto& s) { In(s, {'1', kBs}); }, [](auto& c) { c.LineChar = 8; }},
      {"1 with code 31", [](auto& s) { In(s, {'1', 31}); }, [](auto& c) { c.LineChar = 31; }},
      {"1 with a two-code key changes nothing", [](auto& s) { In(s, {'1', kF1}); }, [](auto&) {}},
      {"1 with a typed glyph of a low code takes that code", [](auto& s) { In(s, {'1'}); s.Glyph(1); },
       [](auto& c) { c.LineChar = 1; }},
      {"1 with a typed bullet glyph takes 7", [](auto& s) { In(s, {'1'}); s.Glyph(7); },
       [](auto& c) { c.LineChar = 7; }},
      {"1 with the glyph of Esc is refused as Esc is", [](auto& s) { In(s, {'1'}); s.Glyph(27); },
       [](auto&) {}},
      {"2 with a new prompt", [](auto& s) { In(s, {'2'}); Typed(s, "Hit a key\r"); },
       [](auto& c) { c.Prompt.Set("Hit a key"); }},
      {"2 with Enter alone keeps the prompt", [](auto& s) { In(s, {'2', kEnter}); }, [](auto&) {}},
      {"2 with Esc then Enter keeps it too", [](auto& s) { In(s, {'2'}); Typed(s, "abc\x1b\r"); },
       [](auto&) {}},
      {"2 keeps the first 40 of 50", [fifty](auto& s) { In(s, {'2'}); Typed(s, fifty + "\r"); },
       [](auto& c) { c.Prompt.Set(std::string(40, 'p')); }},
      {"3 refuses 0, 4, 257 and letters, then takes 2",
       [](auto& s) { In(s, {'3'}); Typed(s, "0\r4\r257\rabc\r2\r"); },
       [](auto& c) { c.Justification = 2; }},
      {"3 takes 3 after an empty line", [](auto& s) { In(s, {'3'}); Typed(s, "\r3\r"); },
       [](auto& c) { c.Justification = 3; }},
      {"4 with Enter", [](auto& s) { In(s, {'4', kEnter}); }, [](auto& c) { c.EzycomMode = 1; }},
      {"4 passes other keys, then y", [](auto& s) { In(s, {'4', 'x', kEsc, ' ', 'y'}); },
       [](auto& c) { c.EzycomMode = 1; }},
      {"4 Y then 4 n", [](auto& s) { In(s, {'4', 'Y', '4', 'n'}); }, [](auto& c) { c.EzycomMode = 0; }},
      {"5 with an 8.3 name", [](auto& s) { In(s, {'5'}); Typed(s, "BULLETIN.ANS\r"); },
       [](auto& c) { c.AnsiFileName.Set("BULLETIN.ANS"); }},
      {"5 keeps the first 12 of 20", [twenty](auto& s) { In(s, {'5'}); Typed(s, twenty + "\r"); },
       [](auto& c) { c.AnsiFileName.Set("ABCDEFGHIJKL"); }},
      {"5 with Enter alone keeps the name", [](auto& s) { In(s, {'5', kEnter}); }, [](auto&) {}},
      {"6 by key is the ASCII file", [](auto& s) { In(s, {'6'}); Typed(s, "plain.asc\r"); },
       [](auto& c) { c.AsciiFileName.Set("plain.asc"); }},
      {"6 by a click on its button", [](auto& s) { support::Click(s, 4, 15); Typed(s, "clicked.asc\r"); },
       [](auto& c) { c.AsciiFileName.Set("clicked.asc"); }},
      {"6 by a click on its right end", [](auto& s) { support::Click(s, 6, 15); Typed(s, "right.asc\r"); },
       [](auto& c) { c.AsciiFileName.Set("right.asc"); }},
      {"a click beside button 6 does nothing", [](auto& s) { support::Click(s, 7, 15); }, [](auto&) {}},
      {"a click on the row above button 6 does nothing", [](auto& s) { support::Click(s, 5, 14); }, [](auto&) {}},
      {"7 is the AVATAR file", [](auto& s) { In(s, {'7'}); Typed(s, "colour.avt\r"); },
       [](auto& c) { c.AvatarFileName.Set("colour.avt"); }},
      {"8 by a click", [](auto& s) { support::Click(s, 46, 14); In(s, {'y'}); }, [](auto& c) { c.HistoryOn = 1; }},
      {"9 with Enter", [](auto& s) { In(s, {'9', kEnter}); }, [](auto& c) { c.PrinterOutput = 1; }},
      {"9 passes other keys, then N", [](auto& s) { In(s, {'9', 'q', 'N'}); }, [](auto&) {}},
      {"9 by a click", [](auto& s) { support::Click(s, 47, 16); In(s, {'Y'}); }, [](auto& c) { c.PrinterOutput = 1; }},
      {"keys of no button do nothing", [](auto& s) { In(s, {'0', 'a', kX + 72, ' '}); }, [](auto&) {}},
  };
  // clang-format on
  for (const SettingCase& c : cases) {
    SCOPED_TRACE(c.what);
    Fresh();
    Prepare();
    c.input(script());
    // The closing q also tests that the editor is done. If a refused line character were asked for
    // again, the q would be taken as the new character and the menu would never get it.
    Keys({'q'});
    ASSERT_TRUE(RunSetup());
    // The whole record is compared, so a setting that also changes a neighbouring field fails even
    // when its own value is right.
    common::ConfigRecord expected = BaseConfig();
    c.change(expected);
    EXPECT_EQ(state.Config, expected);
    EXPECT_EQ(OnDisk(), expected);
  }
}

TEST_F(SetupScreenTest, AnExtendedKeyAtTheLineCharacterKeepsItAndIsReadWhole) {
  // Each second code is a setup menu key had it been left waiting: PgDn's 81
  // is Q (quit), Alt+N's 49 is 1, Alt+M's 50 is 2; Left, F1 and Home have
  // theirs too. After the key, setting 7 is edited and the menu left.
  struct Case {
    const char* what;
    int key;
  };
  const Case cases[] = {
      {"Left", kLeft}, {"F1", kF1}, {"Home", kHome}, {"PgDn", kX + 81}, {"Alt+N", kX + 49}, {"Alt+M", kX + 50},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Fresh();
    Prepare();
    // The 7 shows who reads next. Were Alt+N's second code 49 left waiting, the menu would open
    // setting 1 again and the 7 would become the line character; with PgDn's 81 the menu would end
    // before the 7.
    Keys({'1', c.key, '7'});
    Text("after.avt\r");
    Keys({'q'});
    ASSERT_TRUE(RunSetup());
    // Keys left over would mean that the menu ended early, on something other than the final q.
    EXPECT_TRUE(script().Exhausted());
    common::ConfigRecord expected = BaseConfig();
    expected.AvatarFileName.Set("after.avt");
    EXPECT_EQ(state.Config, expected);
    EXPECT_EQ(OnDisk(), expected);
    EXPECT_EQ(OnDisk().LineChar, 0xC4);
  }
}

TEST_F(SetupScreenTest, LineCharacterIsEchoedAsItsGlyph) {
  // Codes 7 and 8 are bell and backspace in ordinary output, so the echo has to place them as
  // glyphs without acting on them.
  for (uint8_t code : {uint8_t{'='}, uint8_t{1}, uint8_t{8}, uint8_t{7}}) {
    SCOPED_TRACE(static_cast<int>(code));
    Fresh();
    Prepare();
    Keys({code});
    // The editor is called without the menu around it, so the cell at column 30 of row 5 is the
    // editor's own echo and not a later redraw of the setup screen.
    ASSERT_TRUE(Run([&] { EditSetting(state, 1); }));
    EXPECT_EQ(platform::VideoMemory().Char(30, 5), code);
    EXPECT_EQ(state.Config.LineChar, code);
  }
}

TEST_F(SetupScreenTest, EachEditorShowsItsInstruction) {
  const std::vector<std::string> titles = {
      "Enter the character to be used to make the lines",
      "Enter the prompt to use at the bottom of each news item",
      "Enter justification type : 1 = Left, 2 = Center, 3 = Right",
      "Enter Y if you are running Ezycom BBS, N for No",
      "Enter the output ANSI filename (max 12 characters)",
      "Enter the output ASCII filename (max 12 characters)",
      "Enter the output AVATAR filename (max 12 characters)",
      "Press Y if you want the history file option turned on, N for No",
      "Press Y if you want to output to the printer when writing .A?? files.",
  };
  for (int k = 1; k <= 9; ++k) {
    SCOPED_TRACE(k);
    Fresh();
    Prepare();
    std::string top;
    // Hooks are numbered by code read, from 1. At the first read the editor has drawn its
    // instruction and is waiting; both top rows are taken, so the test does not depend on which
    // one holds it.
    hooked().hooks[1] = [&] { top = Row(1) + Row(2); };
    // No key is queued, so the editor cannot finish and the run reports false. That is expected,
    // as the screen has been captured by then.
    EXPECT_FALSE(Run([&] { EditSetting(state, k); }));
    // Settings count from 1 and the list from 0, hence k - 1.
    EXPECT_NE(top.find(titles[static_cast<size_t>(k - 1)]), std::string::npos) << top;
  }
}

TEST_F(SetupScreenTest, PressAnimationsAndQuit) {
  struct Case {
    const char* what;
    std::vector<int> keys;
    long delay;
  };
  // Each total is the button's own animation plus 40 ms for the final q: button 1 gives 40 + 40 =
  // 80, and button 8, which waits twice, 80 + 40 = 120.
  const std::vector<Case> cases = {
      {"q alone", {'q'}, 40},
      {"Q alone", {'Q'}, 40},
      {"button 1", {'1', '=', 'q'}, 40 + 40},
      {"button 7", {'7', kEnter, 'q'}, 40 + 40},
      {"button 8 waits twice", {'8', 'n', 'q'}, 80 + 40},
      {"button 9 waits twice", {'9', 'n', 'q'}, 80 + 40},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Fresh();
    Prepare();
    Keys(c.keys);
    ASSERT_TRUE(RunSetup());
    EXPECT_EQ(script().TotalDelay(), c.delay);
    // The key is kept as a capital, whether q or Q was typed.
    EXPECT_EQ(state.Input.LastKey, 'Q');
    EXPECT_EQ(state.Input.MouseColumn, 1);
    // The main screen is back.
    bool mainShown = false;
    // The caption is looked for on every row, so the test relies on the main screen being drawn
    // again but not on its layout.
    for (int r = 1; r <= 25; ++r) mainShown = mainShown || Row(r).find("Add News Bulletin") != std::string::npos;
    EXPECT_TRUE(mainShown);
  }
}

// The scripted backend, telling at each pause whether the pressed button is
// drawn released again by then.
class PauseWatch : public HookedBackend {
 public:
  void Delay(int milliseconds) override {
    // The pause is counted first and the callback runs after it, so the callback sees the screen
    // as it stood during the pause.
    HookedBackend::Delay(milliseconds);
    if (onDelay) onDelay();
  }
  // May be empty: pauses before a test sets it are then only counted.
  std::function<void()> onDelay;
};

TEST_F(SetupScreenTest, ButtonsEightAndNineStayPressedForAPause) {
  struct Case {
    int key;
    uint8_t x, y, width;
    const char* caption;
    std::vector<bool> releasedAtEachPause;
  };
  const std::vector<Case> cases = {
      {'1', 4, 3, 3, "1", {true}},
      {'7', 4, 15, 3, "7", {true}},
      {'8', 45, 12, 3, "8", {false, true}},
      {'9', 45, 14, 3, "9", {false, true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.caption);
    Fresh();
    // The watching backend replaces the one in use, so both fixture pointers must be moved to it
    // before any key is queued. Otherwise keys and hooks would go to a backend that the flow no
    // longer reads.
    PauseWatch& watch = support::InstallScriptedBackend<PauseWatch>();
    hooked_ = &watch;
    script_ = hooked_;
    Prepare();
    std::vector<bool> released;
    bool inEditor = false;
    watch.onDelay = [&] {
      // Only the pauses of the button's own animation count. Without this, the 40 ms of the final
      // q would add an entry to every list.
      if (inEditor) return;
      // Drawing the released buttons over the screen changes nothing once the
      // pressed one is released.
      const platform::CellBuffer shown = platform::VideoMemory();
      // A trial drawing: if it alters any byte, some button was still shown pressed and the entry
      // is false. Button 8 gives false at its first pause and true at its second.
      toolkit::DrawButtonRow(screens::SetupButtons());
      released.push_back(platform::VideoMemory().bytes == shown.bytes);
      // The trial drawing must be undone, or it would release the button itself and the flow would
      // go on from a screen it did not draw.
      platform::VideoMemory() = shown;
    };
    watch.hooks[2] = [&] { inEditor = true; };  // the editor's key: the animation is over
    // Each answer ends its editor with one key: = is a valid line character, Enter keeps the file
    // name, and n answers the two yes or no questions.
    Keys({c.key, c.key == '1' ? '=' : c.key == '7' ? kEnter : 'n'});
    Keys({'q'});
    ASSERT_TRUE(RunSetup());
    EXPECT_EQ(released, c.releasedAtEachPause);
  }
}

TEST_F(SetupScreenTest, HelpThenTheSetupScreenAgain) {
  std::string during;
  hooked().hooks[3] = [&] { during = Row(5); };  // the Esc that closes the help
  Keys({kF1, kEsc, 'q'});
  std::string after;
  // F1 is read as two codes, so Esc is read 3 and q is read 4. By read 4 the help is closed and
  // row 5 must show setup again.
  hooked().hooks[4] = [&] { after = Row(5); };
  ASSERT_TRUE(RunSetup());
  EXPECT_NE(during, after);
  EXPECT_NE(after.find_first_not_of(' '), std::string::npos);
}

TEST_F(SetupScreenTest, AStrayKeyFromTheMainMenuFiresNothing) {
  // A 2 left from the screen before would open the prompt setting if the menu acted on it before
  // reading. The total of 40 ms shows that no button but Quit was pressed.
  state.Input.LastKey = '2';
  Keys({'q'});
  ASSERT_TRUE(RunSetup());
  EXPECT_EQ(state.Config, BaseConfig());
  EXPECT_EQ(script().TotalDelay(), 40);
}

// The history option and vs6his.dat.
class HistoryOptionTest : public SetupScreenTest {
 protected:
  // Runs a whole visit to setup. The state is kept between calls, so a test can switch the option
  // on and then off again and see the second answer work on the result of the first.
  void Press8(int key) {
    Keys({'8', key, 'q'});
    ASSERT_TRUE(RunSetup());
  }
  static void WriteHistory(size_t bytes) {
    // The content is filler, since the option's tests compare only the file's size. A record takes
    // 77 bytes, so 154 make two.
    std::string data(bytes, 'r');
    auto f = std::fopen("vs6his.dat", "wb");
    std::fwrite(data.data(), 1, data.size(), f);
    std::fclose(f);
  }
  // No value means that there is no file, which the tests keep apart from size 0, an empty file.
  static std::optional<uint64_t> Size() { return platform::FileSize("vs6his.dat"); }
};

TEST_F(HistoryOptionTest, YesWithNoFileCreatesItEmptyAndNoRightAfterDeletesIt) {
  Press8('Y');
  EXPECT_EQ(state.Config.HistoryOn, 1);
  EXPECT_EQ(OnDisk().HistoryOn, 1);
  EXPECT_EQ(Size(), 0u);
  // The file just created holds no record, so switching the option off removes it.
  Press8('N');
  EXPECT_EQ(state.Config.HistoryOn, 0);
  EXPECT_EQ(OnDisk().HistoryOn, 0);
  EXPECT_FALSE(platform::FileExists("vs6his.dat"));
}

TEST_F(HistoryOptionTest, NoAfterAnItemWasRecordedKeepsTheFile) {
  // Enter counts as yes here. The record appended next is what makes the later n keep the file.
  Press8(kEnter);
  common::HistoryEntry e;
  e.Day = 1;
  e.Month = 2;
  e.Year = 2024;
  e.Event.Set("saved");
  ASSERT_TRUE(AppendHistory(state, e));
  Press8('n');
  EXPECT_EQ(state.Config.HistoryOn, 0);
  ASSERT_EQ(ReadHistory().size(), 1u);
  EXPECT_EQ(ReadHistory()[0], e);
}

TEST_F(HistoryOptionTest, NoWhileTheOptionIsOffChangesNothingOnDisk) {
  // The three states are no file, an empty file and two whole records. The empty one matters most:
  // it would be deleted if the option had been on, and stays because it was off already.
  for (std::optional<size_t> bytes :
       {std::optional<size_t>{}, std::optional<size_t>{0}, std::optional<size_t>{77 * 2}}) {
    SCOPED_TRACE(bytes ? static_cast<long>(*bytes) : -1L);
    Fresh();
    Prepare();
    std::filesystem::remove("vs6his.dat");
    if (bytes) WriteHistory(*bytes);
    Press8('N');
    EXPECT_EQ(Size(), bytes ? std::optional<uint64_t>(*bytes) : std::nullopt);
  }
}

TEST_F(HistoryOptionTest, YesKeepsRecordsAndStartsAFileWithoutOneAnew) {
  struct Case {
    const char* what;
    size_t before;
    uint64_t after;
  };
  // What counts is one whole record of 77 bytes. 50 bytes hold none, so the file is emptied; 100
  // bytes hold one and keep their 23 extra bytes as well.
  for (const Case c : {Case{"empty file", 0, 0}, Case{"two records", 154, 154}, Case{"a partial record only", 50, 0},
                       Case{"a record and a part", 100, 100}}) {
    SCOPED_TRACE(c.what);
    // Answering yes has the same effect on the file whether the option was off or already on.
    for (uint8_t wasOn : {uint8_t{0}, uint8_t{1}}) {
      SCOPED_TRACE(static_cast<int>(wasOn));
      Fresh();
      Prepare();
      state.Config.HistoryOn = wasOn;
      WriteHistory(c.before);
      Press8('y');
      EXPECT_EQ(state.Config.HistoryOn, 1);
      EXPECT_EQ(Size(), c.after);
    }
  }
}

TEST_F(HistoryOptionTest, NoWithOnlyAPartialRecordDeletesTheFile) {
  state.Config.HistoryOn = 1;
  // 60 bytes are less than one record, so the file counts as having none and goes, although it is
  // not empty.
  WriteHistory(60);
  Press8('N');
  EXPECT_FALSE(platform::FileExists("vs6his.dat"));
}

TEST_F(HistoryOptionTest, OtherKeysAreReadAgain) {
  // The second 8 comes while the question is still open, so it is passed over like x and Esc and
  // does not press the button again. Y is the first key that answers.
  Keys({'8', 'x', kEsc, '8', 'Y', 'q'});
  ASSERT_TRUE(RunSetup());
  EXPECT_EQ(state.Config.HistoryOn, 1);
  EXPECT_EQ(Size(), 0u);
}

}  // namespace
}  // namespace editor::testing
