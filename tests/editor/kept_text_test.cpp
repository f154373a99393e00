// Text kept when a run is ended from outside while an item is typed: the
// file's format, what the keeper writes at each stage of the add and edit
// flows (the end noticed at a chosen key read, as the terminal backend notices
// a signal at its next wait), and the offer at the next start.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "editor/item_editor.h"
#include "editor/kept_text.h"
#include "editor/kept_text_offer.h"
#include "item_test_support.h"
#include "platform/end_of_run_hook.h"
#include "toolkit/help_viewer.h"

namespace editor::testing {
namespace {

// Puts the given rows first and leaves the others of the 18 empty, so a test spells out only the
// rows that hold text. The index is not checked against the array, so pass at most 18.
std::array<std::string, 18> Rows(std::initializer_list<std::string> first) {
  std::array<std::string, 18> rows{};
  size_t i = 0;
  for (const auto& r : first) rows[i++] = r;
  return rows;
}

TEST(KeptTextFormat, EveryByteComesBackAsItWas) {
  KeptText edited;
  edited.database = "NEWS\\1.DAT";
  edited.item = 30;
  edited.originalHeader = "Old \x01\x1b\x7f\xff header";
  std::string all;
  for (int c = 0; c < 256; ++c) all += static_cast<char>(c);
  // Header and rows are cut at their full widths, 70 and 76 bytes. Row i starts at byte 10 * i, so
  // the rows overlap and the same control byte lands in different columns of different rows.
  edited.header = all.substr(0, 70);
  for (size_t i = 0; i < edited.rows.size(); ++i) edited.rows[i] = all.substr(i * 10 % 180, 76);
  KeptText added;
  added.database = "vs6.dat";
  added.header = "";
  added.rows = Rows({"one", "", "  three with blanks inside  x"});
  for (const KeptText& kept : {edited, added}) {
    const std::string bytes = EncodeKeptText(kept);
    // Control bytes never reach the file raw: it stays a text file of lines.
    for (const char ch : bytes) EXPECT_TRUE(ch == '\n' || static_cast<unsigned char>(ch) >= 0x20) << int(ch);
    // Decoding gives an optional, and an empty one never equals a KeptText, so a refusal fails
    // here just as a wrong value does.
    EXPECT_EQ(DecodeKeptText(bytes), kept);
  }
  // A new item is written as "item new" and has no original line. The blank after "header" and
  // "line" stays even when the value is empty, and blanks inside or before the text are kept as
  // typed.
  std::string expected =
      "Vestamar unsaved item\ndatabase vs6.dat\nitem new\nheader \nline one\nline \n"
      "line   three with blanks inside  x\n";
  // Three rows are spelled out above; 4 to 18 add the fifteen empty ones, because all 18 rows are
  // written, even those without text.
  for (int i = 4; i <= 18; ++i) expected += "line \n";
  EXPECT_EQ(EncodeKeptText(added), expected);
  const std::string encoded = EncodeKeptText(edited);
  // The original line stands between item and header, for an edited item only. Bytes below 0x20
  // and 0x7F become \x and two upper-case hex digits, while 0xFF goes through raw.
  EXPECT_NE(encoded.find("\nitem 30\noriginal Old \\x01\\x1B\\x7F\xff header\nheader \\x00\\x01"), std::string::npos)
      << encoded;
}

TEST(KeptTextFormat, AnythingElseIsRefused) {
  KeptText kept;
  kept.database = "vs6.dat";
  kept.item = 2;
  kept.originalHeader = "Old";
  kept.header = "New";
  const std::string good = EncodeKeptText(kept);
  // Changes the first match only, so replacing "line \n" touches just the first row. The searched
  // text must occur in the good file: if find came back with npos, replace would throw.
  auto replaced = [&](const std::string& from, const std::string& to) {
    std::string s = good;
    s.replace(s.find(from), from.size(), to);
    return s;
  };
  // Each case departs from the good file in one way. "Cut short" drops just the final newline, and
  // "a row missing" cuts at the last "line ", leaving 17 rows.
  const std::vector<std::pair<const char*, std::string>> cases = {
      {"empty", ""},
      {"another file", "hello\n"},
      {"cut short", good.substr(0, good.size() - 1)},
      {"a row missing", good.substr(0, good.rfind("line "))},
      {"a row too many", good + "line x\n"},
      {"item 0", replaced("item 2", "item 0")},
      {"item 31", replaced("item 2", "item 31")},
      {"item not a number", replaced("item 2", "item 2a")},
      {"an edited item without its original header", replaced("original Old\n", "")},
      {"no database", replaced("database vs6.dat", "database ")},
      {"a broken escape", replaced("header New", "header \\x4")},
      {"an escape that is no hex", replaced("header New", "header \\xZZ")},
      {"a header over 70", replaced("header New", "header " + std::string(71, 'h'))},
      {"a row over 76", replaced("line \n", "line " + std::string(77, 'r') + "\n")},
      {"fields out of order", replaced("database vs6.dat\nitem 2", "item 2\ndatabase vs6.dat")},
  };
  // The unchanged file has to decode first; otherwise the refusals below could all come from a
  // fault in the base text and prove nothing about the cases.
  ASSERT_TRUE(DecodeKeptText(good));
  for (const auto& [what, bytes] : cases) EXPECT_FALSE(DecodeKeptText(bytes)) << what;
}

TEST(KeptTextFile, WrittenAndReadBackOrFoundDamaged) {
  support::TempDir dir("vs6kept");
  const std::string file = (dir.path() / "vs6-unsaved.txt").string();
  EXPECT_FALSE(ReadKeptText(file).exists);
  KeptText kept;
  kept.database = "vs6.dat";
  kept.header = "A header";
  kept.rows = Rows({"text"});
  WriteKeptText(file, kept);
  const KeptTextLoad load = ReadKeptText(file);
  EXPECT_TRUE(load.exists);
  EXPECT_EQ(load.kept, kept);
  // Only the file itself is left behind, no temporary.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
  { std::ofstream(file, std::ios::binary | std::ios::trunc) << "Vestamar unsaved item\nrubbish\n"; }
  // A damaged file differs from an absent one: exists is true while kept is empty. The offer needs
  // the difference, since it shows a box for a damaged file.
  const KeptTextLoad damaged = ReadKeptText(file);
  EXPECT_TRUE(damaged.exists);
  EXPECT_FALSE(damaged.kept);
}

class KeptTextFlowTest : public DatedItemFlowTest {
 protected:
  void Prepare() {
    Fresh();
    FillTable(state.Table, 3);
    state.Table.Item(2).Lines[1].Set("second line of item 2");
    // A file left by the case before would pass for one written by this case, so it goes first.
    // Removing a file that is not there is no error.
    std::filesystem::remove(kKeptTextFile);
  }
};

TEST_F(KeptTextFlowTest, WhatTheEditingScreenHoldsAtEachStage) {
  { std::ofstream("vs6.hlp") << "@topic 2 Adding\n help text over the text area\n"; }
  toolkit::SetHelpFileName("vs6.hlp");
  struct Case {
    const char* what;
    bool add;               // else edit item 2
    std::vector<int> keys;  // typed before the end
    KeptText expected;      // database vs6.dat in each
  };
  // Item 0 stands for a new item, which also has no original header; an edit carries the item's
  // number and the header it had when the edit began.
  auto kept = [](int item, std::string original, std::string header, std::array<std::string, 18> rows) {
    KeptText k;
    k.database = "vs6.dat";
    k.item = item;
    k.originalHeader = std::move(original);
    k.header = std::move(header);
    k.rows = std::move(rows);
    return k;
  };
  // The edit cases start from these rows. Typing overwrites: X and Y at the start of the row turn
  // "text of 2" into "XYxt of 2". In the last case the row's 21 characters and 53 blanks put the Z
  // in column 75.
  const std::array<std::string, 18> item2 = Rows({"text of 2", "second line of item 2"});
  // clang-format off
  const std::vector<Case> cases = {
      {"add, header half typed", true, {'H', 'a', 'l', 'f'}, kept(0, "", "Half", {})},
      {"add, nothing typed yet", true, {}, kept(0, "", "", {})},
      {"add, text typed", true, {'H', kEnter, 'a', 'b', kDown, kDown, 'c'}, kept(0, "", "H", Rows({"ab", "", "  c"}))},
      {"add, at the save question", true, {'H', kEnter, 'x', kEsc}, kept(0, "", "H", Rows({"x"}))},
      {"add, with the help over the text", true, {'H', kEnter, 'x', kF1}, kept(0, "", "H", Rows({"x"}))},
      {"edit, old header, nothing typed", false, {}, kept(2, "Item 2", "Item 2", item2)},
      {"edit, new header half typed", false, {'N', 'e', 'w'}, kept(2, "Item 2", "New", item2)},
      {"edit, text typed over", false, {'N', kEnter, 'X', 'Y'},
       kept(2, "Item 2", "N", Rows({"XYxt of 2", "second line of item 2"}))},
      {"edit, Enter keeps the header", false, {kEnter, kDown, kEnd, 'Z'},
       kept(2, "Item 2", "Item 2", Rows({"text of 2", "second line of item 2" + std::string(53, ' ') + "Z"}))},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Prepare();
    Keys(c.keys);
    Keys({'Q'});  // the key whose read is interrupted
    // For H, a, l, f this gives 1 + 4 = 5, the read after the f. For H, Enter, x, F1 it is 1 + 3 +
    // 2 = 6, because F1 arrives as two codes. A wrong count would end the run at another stage
    // than the case names.
    int k = 1;    // key reads up to the interrupted one; a two-code key is two
    for (const int key : c.keys) k += key >= kX ? 2 : 1;
    std::optional<KeptText> written;
    // The file is read back inside the hook, so the check sees what the end of the run wrote and
    // nothing the flow does to the file after it resumes.
    hooked().hooks[k] = [&written] {
      platform::RunEndOfRunHook();
      written = ReadKeptText(kKeptTextFile).kept;
    };
    Run([&] { c.add ? AddNewsItem(state) : EditNewsItem(state, 2); });
    ASSERT_TRUE(written) << "nothing was kept";
    EXPECT_EQ(*written, c.expected);
  }
}

TEST_F(KeptTextFlowTest, NothingIsKeptOnceTheOperatorHasAnswered) {
  for (const int answer : {'Y', 'N'}) {
    Prepare();
    Keys({'H', kEnter, 'x', kEsc, answer});
    Keys({'Q'});
    // H, Enter, x, Esc and the answer take one read each, so the sixth read is the first that can
    // come after the answer. Both answers settle the text, so the hook must find nothing to write,
    // even after N.
    hooked().hooks[6] = [] { platform::RunEndOfRunHook(); };
    Run([&] { AddNewsItem(state); });
    EXPECT_FALSE(std::filesystem::exists(kKeptTextFile)) << char(answer);
  }
}

// The keeper on its own, with a reader in place of the screen: it keeps what
// the reader gives at each stage, cut to the record's sizes.
std::string readerHeader;
common::ItemLines readerRows;
// The two functions read the variables above anew at each call, so a test changes what is "on the
// screen" by assigning to them between captures. They outlive a test, so set both before use.
const TypedTextReader kFakeScreen{[] { return readerHeader; }, [] { return readerRows; }};

TEST_F(KeptTextFlowTest, TheKeeperKeepsWhatItsReaderGivesAtEachStage) {
  Prepare();
  readerHeader.clear();
  readerRows = Rows({"typed   ", "", "  more"});
  KeepTypedText keep(state, 2, kFakeScreen);
  EXPECT_EQ(keep.Capture().header, "Item 2") << "nothing typed yet: an edit keeps its header";
  EXPECT_EQ(keep.Capture().rows, Rows({"text of 2", "second line of item 2"})) << "the stored text";
  readerHeader = std::string(75, 'h');
  EXPECT_EQ(keep.Capture().header, std::string(70, 'h'));

  // The reader still gives 75 letters h, so "Taken" can only come from the table. The rows stay
  // the stored ones until TextOnScreen, although the reader already has others.
  state.Table.Item(2).Header.Set("Taken");
  keep.HeaderTaken();
  EXPECT_EQ(keep.Capture().header, "Taken") << "the item's header, no longer the reader's";
  EXPECT_EQ(keep.Capture().rows, Rows({"text of 2", "second line of item 2"}));

  keep.TextOnScreen();
  EXPECT_EQ(keep.Capture().rows, Rows({"typed", "", "  more"})) << "trailing blanks left off";
  {
    // Holds the rows from its construction to the end of the block, after which captures follow
    // the reader again. It needs a name: an unnamed object would be destroyed at once and hold
    // nothing.
    const HoldKeptRows hold;
    readerRows = Rows({"the help over the text"});
    EXPECT_EQ(keep.Capture().rows, Rows({"typed", "", "  more"})) << "the rows as they stood when it opened";
  }
  EXPECT_EQ(keep.Capture().rows, Rows({"the help over the text"}));

  // The table has three items, so 4 is the next free number and makes this an add, captured as
  // item 0. The reader's rows are still set, but TextOnScreen has not been called on this keeper,
  // so none are taken.
  KeepTypedText added(state, 4, kFakeScreen);
  readerHeader = "New";
  const KeptText kept = added.Capture();
  EXPECT_EQ(kept.item, 0);
  EXPECT_EQ(kept.header, "New");
  EXPECT_EQ(kept.rows, Rows({})) << "a new item has no text before it is typed";
}

class KeptTextOfferTest : public KeptTextFlowTest {
 protected:
  // Leaves the file an earlier run would have left. The database name has to match the one in use,
  // or no offer is made; the default does.
  void Keep(int item, std::string original, std::string header, std::array<std::string, 18> rows,
            std::string database = "vs6.dat") {
    KeptText k;
    k.database = std::move(database);
    k.item = item;
    k.originalHeader = std::move(original);
    k.header = std::move(header);
    k.rows = std::move(rows);
    WriteKeptText(kKeptTextFile, k);
  }
  bool OfferShown() const {
    for (int r = 1; r <= 25; ++r)
      if (Row(r).find("Take it back (Y/n) ?") != std::string::npos) return true;
    return false;
  }
};

TEST_F(KeptTextOfferTest, YesOpensTheEditorOnTheNewItemAndSavesIt) {
  Prepare();
  Keep(0, "", "Kept header", Rows({"kept line one", "", "  kept line three"}));
  bool asked = false;
  // The box is gone by the time Run returns, so the screen is checked at the first key read, while
  // the offer waits for its answer.
  hooked().hooks[1] = [&] { asked = OfferShown(); };
  Keys({'y', kEsc, 'Y'});
  ASSERT_TRUE(Run([&] { OfferKeptText(state); }));
  EXPECT_TRUE(asked);
  ASSERT_EQ(state.Table.ItemCount, 4);
  const common::NewsItem& item = state.Table.Item(4);
  EXPECT_EQ(item.Header.str(), "Kept header");
  EXPECT_EQ(RightTrim(item.Lines[0].str()), "kept line one");
  // Compared without trimming, since a row left empty must be stored empty and not as a row of
  // blanks.
  EXPECT_EQ(item.Lines[1].str(), "");
  EXPECT_EQ(RightTrim(item.Lines[2].str()), "  kept line three");
  EXPECT_EQ(item.Day, 7);
  const auto onDisk = ReadNews();
  ASSERT_EQ(onDisk.size(), 4u);
  EXPECT_EQ(onDisk[3], item);
  EXPECT_FALSE(std::filesystem::exists(kKeptTextFile));
}

TEST_F(KeptTextOfferTest, YesOpensTheEditorOnTheItemItWasInItsColours) {
  Prepare();
  Keep(2, "Item 2", "Item 2 changed", Rows({"changed text"}));
  const common::NewsItem before = state.Table.Item(2);
  uint8_t textAttr = 0;
  // Read 1 is the answer to the offer, so read 2 finds the editor up. The expected attribute has
  // the background in the high four bits: background 1 with text colour 7 would give 0x17.
  hooked().hooks[2] = [&] { textAttr = AttrAt(4, 6); };
  Keys({kEnter, kEsc, kEnter});  // Enter is yes, at the offer and at the save question
  ASSERT_TRUE(Run([&] { OfferKeptText(state); }));
  EXPECT_EQ(textAttr, static_cast<uint8_t>(before.BackColour << 4 | before.TextColour));
  EXPECT_EQ(state.Table.ItemCount, 3);
  const common::NewsItem& item = state.Table.Item(2);
  EXPECT_EQ(item.Header.str(), "Item 2 changed");
  EXPECT_EQ(RightTrim(item.Lines[0].str()), "changed text");
  // Before the offer this row held "second line of item 2". The kept rows replace all of the
  // item's rows, the empty ones too.
  EXPECT_EQ(item.Lines[1].str(), "");
  EXPECT_EQ(item.TextColour, before.TextColour);
  EXPECT_EQ(ReadNews()[1], item);
  EXPECT_FALSE(std::filesystem::exists(kKeptTextFile));
}

TEST_F(KeptTextOfferTest, AnItemChangedSinceComesBackAsANewOne) {
  Prepare();
  // The original header no longer matches that of item 2, so the number alone does not decide
  // where the text goes: it is added as item 4 and item 2 keeps its header.
  Keep(2, "Header it had then", "Kept", Rows({"kept"}));
  Keys({'Y', kEsc, 'Y'});
  ASSERT_TRUE(Run([&] { OfferKeptText(state); }));
  ASSERT_EQ(state.Table.ItemCount, 4);
  EXPECT_EQ(state.Table.Item(2).Header.str(), "Item 2");
  EXPECT_EQ(state.Table.Item(4).Header.str(), "Kept");
}

TEST_F(KeptTextOfferTest, NoAndTheEditorsNoBothEndWithTheFileGone) {
  struct Case {
    const char* what;
    std::vector<int> keys;
  };
  for (const Case& c : {Case{"N at the offer", {'x', 'n'}}, Case{"Y, then N at the save question", {'Y', kEsc, 'N'}}}) {
    SCOPED_TRACE(c.what);
    Prepare();
    const common::NewsTable before = state.Table;
    Keep(0, "", "Kept", Rows({"kept"}));
    Keys(c.keys);
    ASSERT_TRUE(Run([&] { OfferKeptText(state); }));
    EXPECT_EQ(state.Table.ItemCount, 3);
    EXPECT_EQ(state.Table.Item(1), before.Item(1));
    EXPECT_FALSE(std::filesystem::exists(kKeptTextFile));
  }
}

TEST_F(KeptTextOfferTest, TheFileStaysWhenItCannotBeTakenNow) {
  struct Case {
    const char* what;
    std::function<void()> prepare;
    std::vector<int> keys;  // all of them read
    bool shown;             // a box was shown
  };
  // clang-format off
  const std::vector<Case> cases = {
      {"kept for another database", [&] { Keep(0, "", "K", {}, "other.dat"); }, {}, false},
      {"damaged", [] { std::ofstream(kKeptTextFile) << "Vestamar unsaved item\n"; }, {'x'}, true},
      {"no free slot", [&] { FillTable(state.Table, 30); Keep(0, "", "K", {}); }, {'x'}, true},
      {"no answer comes", [&] { Keep(0, "", "K", {}); }, {}, true},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Prepare();
    // Must follow Prepare, which removes the kept file and fills the table with three items again,
    // and would undo what the case sets up.
    c.prepare();
    // A damaged file yields no kept text, so an empty one is encoded in its place and the
    // comparison below works for every case.
    const std::string before = EncodeKeptText(ReadKeptText(kKeptTextFile).kept.value_or(KeptText{}));
    bool boxShown = false;
    // Looks before each read and remembers a hit, since a box may be closed again by the end. With
    // no keys queued it still sees the offer, as the check comes before the read that finds
    // nothing.
    hooked().beforeEachRead = [&] {
      for (int r = 1; r <= 25; ++r) boxShown = boxShown || Row(r).find("Unsaved text") != std::string::npos;
    };
    Keys(c.keys);
    Run([&] { OfferKeptText(state); });
    EXPECT_TRUE(script().Exhausted());
    EXPECT_TRUE(std::filesystem::exists(kKeptTextFile));
    EXPECT_EQ(EncodeKeptText(ReadKeptText(kKeptTextFile).kept.value_or(KeptText{})), before);
    EXPECT_EQ(boxShown, c.shown);
  }
}

}  // namespace
}  // namespace editor::testing
