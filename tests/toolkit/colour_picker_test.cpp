/*
 * Runs the colour picker on scripted keys and clicks and checks the colour it returns, for kind 0
 * (8 colours) and kind 1 (16 colours). A test queues its input first and then calls PickColourFrom
 * inside Run, which is false when the script ends before the picker returns. Where a click needs a
 * target, SwatchCell runs the picker once without input, searches the box left on the screen, and
 * clears up for the real run.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/console/keys.h"
#include "toolkit/colour_picker.h"
#include "toolkit/mouse_services.h"
#include "toolkit/screen_services.h"
#include "toolkit/video_writer.h"
#include "toolkit_fixture.h"

namespace toolkit {
namespace {

using testing::ToolkitTest;
namespace keys = platform::keys;

class ColourPickerTest : public ToolkitTest {
 protected:
  // The screen cell of colour c's swatch, found on the picker's box as drawn.
  std::pair<int, int> SwatchCell(uint8_t kind, uint8_t c) {
    platform::CellBuffer before = platform::VideoMemory();
    // The script must be empty here: the run is cut off with the box still drawn, and that box is
    // what the loops search.
    EXPECT_FALSE(Run([&] { PickColourFrom(kind, 0); })) << "the picker waits for input";
    std::pair<int, int> at{0, 0};
    // The break leaves the inner loop only, so the outer one tests at.first as well. Columns count
    // from 1, so {0, 0} means not found; colour 0 always gives that.
    for (int y = 1; y <= 25 && at.first == 0; ++y)
      for (int x = 1; x <= 80; ++x)
        if (c != 0 && CharAt(x, y) == 0xDB && AttrAt(x, y) == c) {
          at = {x, y};
          break;
        }
    // The run that was cut off never put its screen back. Dropping the saved screens and copying
    // the old cells keeps its box out of the next run.
    ResetScreenServices();
    platform::VideoMemory() = before;
    return at;
  }
};

TEST_F(ColourPickerTest, AnIdlePickerSleepsUntilInputComes) {
  script().Pause(3).Key(keys::kEnter);
  ASSERT_TRUE(Run([] { PickColourFrom(1, 0); }));
  // One wait for each of the three pauses; a picker that kept polling would give another count.
  EXPECT_EQ(script().WaitCount(), 3);
}

TEST_F(ColourPickerTest, ArrowKeysAndEnterPick) {
  struct Case {
    const char* name;
    uint8_t kind;
    std::vector<uint8_t> scans;
    uint8_t ending;
    uint8_t expected;
  };
  // Down moves by a row of 8: from 0, down gives 8 and right then gives 9. A move that would leave
  // the set is ignored, and Esc returns a colour just as Enter does.
  const Case cases[] = {
      {"Enter at once gives the first colour", 1, {}, keys::kEnter, 0},
      {"three right", 1, {keys::kRight, keys::kRight, keys::kRight}, keys::kEnter, 3},
      {"right then left", 1, {keys::kRight, keys::kRight, keys::kLeft}, keys::kEnter, 1},
      {"down to the bright row", 1, {keys::kDown, keys::kRight}, keys::kEnter, 9},
      {"end of 16", 1, {keys::kEnd}, keys::kEnter, 15},
      {"end of 8", 0, {keys::kEnd}, keys::kEnter, 7},
      {"home after end", 1, {keys::kEnd, keys::kHome}, keys::kEnter, 0},
      {"Esc takes the colour under the selection", 1, {keys::kRight, keys::kRight}, keys::kEsc, 2},
      {"no row below in the 8", 0, {keys::kRight, keys::kDown}, keys::kEnter, 1},
      {"left of the first stays", 1, {keys::kLeft, keys::kUp}, keys::kEnter, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (uint8_t scan : c.scans) script().Extended(scan);
    script().Keys("xq9");  // ordinary keys do nothing
    script().Key(c.ending);
    // 255 is a colour of neither set, so a result that was never assigned cannot pass.
    uint8_t got = 255;
    ASSERT_TRUE(Run([&] { got = PickColourFrom(c.kind, 0); }));
    EXPECT_EQ(got, c.expected);
    // Keys left over would mean that the picker returned early, and they would spill into the next
    // case.
    EXPECT_TRUE(script().Exhausted());
  }
}

TEST_F(ColourPickerTest, TheResultIsAlwaysInRange) {
  for (uint8_t kind : {uint8_t{0}, uint8_t{1}}) {
    const uint8_t limit = kind == 1 ? 15 : 7;
    // The runs push past each edge: 40 steps right exceed even the 16 colours, and the last run
    // tries to go left of and above the first.
    const std::vector<std::vector<uint8_t>> runs = {
        std::vector<uint8_t>(40, keys::kRight),
        std::vector<uint8_t>(10, keys::kDown),
        {keys::kEnd, keys::kRight, keys::kDown, keys::kRight},
        {keys::kHome, keys::kLeft, keys::kUp, keys::kPgUp, keys::kPgDn},
    };
    for (const auto& scans : runs) {
      for (uint8_t s : scans) script().Extended(s);
      script().Key(keys::kEnter);
      uint8_t got = 255;
      ASSERT_TRUE(Run([&] { got = PickColourFrom(kind, 0); }));
      EXPECT_LE(got, limit) << "kind " << int(kind);
    }
  }
}

TEST_F(ColourPickerTest, TheSelectionMayStartOnAGivenColour) {
  struct Case {
    uint8_t kind, start;
    bool right;
    uint8_t expected;
  };
  // A start outside the set falls back to 0, as 12 does for kind 0 and 16 for kind 1. From 15, a
  // step right has nowhere to go.
  const Case cases[] = {{1, 9, false, 9}, {1, 9, true, 10},  {1, 15, true, 15},
                        {0, 7, false, 7}, {0, 12, false, 0}, {1, 16, false, 0}};
  for (const Case& c : cases) {
    if (c.right) script().Extended(keys::kRight);
    script().Key(keys::kEnter);
    uint8_t got = 255;
    ASSERT_TRUE(Run([&] { got = PickColourFrom(c.kind, c.start); }));
    EXPECT_EQ(got, c.expected) << int(c.kind) << " from " << int(c.start);
  }
}

TEST_F(ColourPickerTest, AClickOnASwatchPicksItsColour) {
  for (uint8_t colour : {uint8_t{12}, uint8_t{3}, uint8_t{15}, uint8_t{8}}) {
    // The search comes before the click is queued, since its run would otherwise take the click.
    const auto [x, y] = SwatchCell(1, colour);
    ASSERT_GT(x, 0) << int(colour);
    script().Press(static_cast<uint16_t>(x), static_cast<uint16_t>(y)).Release();
    uint8_t got = 255;
    ASSERT_TRUE(Run([&] { got = PickColourFrom(1, 0); }));
    EXPECT_EQ(got, colour);
  }
  const auto [x, y] = SwatchCell(0, 6);
  ASSERT_GT(x, 0);
  script().Press(static_cast<uint16_t>(x), static_cast<uint16_t>(y)).Release();
  uint8_t got = 255;
  ASSERT_TRUE(Run([&] { got = PickColourFrom(0, 0); }));
  EXPECT_EQ(got, 6);
}

TEST_F(ColourPickerTest, AClickBesideTheSwatchesPicksNothing) {
  // The clicks are at two opposite corners of the screen. Enter then returns the selection, still
  // on the starting colour 0.
  script().Press(1, 1).Release().Press(80, 25).Release().Key(keys::kEnter);
  uint8_t got = 255;
  ASSERT_TRUE(Run([&] { got = PickColourFrom(1, 0); }));
  EXPECT_EQ(got, 0);
}

TEST_F(ColourPickerTest, TheScreenUnderThePickerAndThePointerStateComeBack) {
  FillScreen('.', 0x17);
  ShowMouse();
  HideMouse();  // as a menu does before an action
  const platform::CellBuffer before = platform::VideoMemory();
  script().Extended(keys::kRight).Key(keys::kEnter);
  ASSERT_TRUE(Run([] { PickColourFrom(1, 0); }));
  EXPECT_EQ(platform::VideoMemory().bytes, before.bytes);
  EXPECT_FALSE(platform::Con().display().pointerVisible);
  // The caller hid the pointer once, so one show must bring it back; a hide left over from the
  // picker would keep it hidden.
  ShowMouse();
  EXPECT_TRUE(platform::Con().display().pointerVisible) << "one show after the caller's hide";
}

}  // namespace
}  // namespace toolkit
