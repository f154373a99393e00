// The menus' buttons as the menus use them: a row of buttons drawn from its
// table, the press animation of one, and the hit test of a click.
#include <gtest/gtest.h>

#include <vector>

#include "platform/console/console.h"
#include "toolkit/buttons.h"
#include "toolkit/video_writer.h"
#include "toolkit_fixture.h"

namespace toolkit {
namespace {

using platform::Con;
using testing::ToolkitTest;

// The screen as it stood at each of the program's delays.
class DelayCamera : public platform::ScriptedBackend {
 public:
  void Delay(int milliseconds) override {
    shots.push_back(platform::VideoMemory());
    ScriptedBackend::Delay(milliseconds);
  }
  std::vector<platform::CellBuffer> shots;
};

// A row of one button, its window's top left at screen cell (10, 6): window
// cell (4, 3) is screen cell (13, 8).
constexpr Button kSetup[] = {{"Setup", 'S', 4, 3, 22, false, 0}};
constexpr Button kSlowSetup[] = {{"Setup", 'S', 4, 3, 22, true, 0}};
const ButtonRow kRow{10, 6, {0, 7, 9, 0}, kSetup};

class ButtonsTest : public ToolkitTest {
 protected:
  void SetUp() override {
    ToolkitTest::SetUp();
    FillScreen('.', 0x07);
  }
  void ExpectRaisedSetup() {
    EXPECT_EQ(Row(8, 13, 34), std::string(8, ' ') + "Setup" + std::string(9, ' '));
    for (int x = 13; x <= 34; ++x) EXPECT_EQ(AttrAt(x, 8), 0x70);
    EXPECT_EQ(CharAt(35, 8), 0xDC);
    EXPECT_EQ(AttrAt(35, 8), platform::MakeAttribute(0, 9));
    for (int x = 14; x <= 35; ++x) {
      EXPECT_EQ(CharAt(x, 9), 0xDF);
      EXPECT_EQ(AttrAt(x, 9), platform::MakeAttribute(0, 9));
    }
    EXPECT_EQ(CharAt(13, 9), ' ');
    EXPECT_EQ(AttrAt(13, 9) >> 4, 9) << "the surface under the face's first column";
  }
};

TEST_F(ButtonsTest, ARaisedButtonHasItsFaceAndAShadowBelowAndRight) {
  DrawButtonRow(kRow);
  ExpectRaisedSetup();
  EXPECT_EQ(CharAt(12, 8), '.');
  EXPECT_EQ(CharAt(36, 8), '.');
  EXPECT_EQ(CharAt(13, 10), '.');
}

// Pressed, the face moves one column right onto its shadow; the animation
// shows that, then the raised button again, and pauses 40 ms after it (a slow
// press 40 ms between the two as well).
TEST_F(ButtonsTest, ThePressAnimationShowsThePressedButtonThenTheRaisedOne) {
  for (const bool slow : {false, true}) {
    SCOPED_TRACE(slow ? "slow press" : "quick press");
    DelayCamera& camera = support::InstallScriptedBackend<DelayCamera>();
    FillScreen('.', 0x07);
    const ButtonRow row{10, 6, {0, 7, 9, 0}, slow ? std::span<const Button>(kSlowSetup) : kSetup};
    DrawButtonRow(row);
    AnimateButton(row, row.buttons[0]);
    EXPECT_EQ(camera.TotalDelay(), slow ? 80 : 40);
    ASSERT_EQ(camera.shots.size(), slow ? 2u : 1u);
    if (slow) {
      const platform::CellBuffer& pressed = camera.shots[0];
      EXPECT_EQ(pressed.Char(13, 8), ' ');
      EXPECT_EQ(pressed.Attr(13, 8), platform::MakeAttribute(9, 9));
      EXPECT_EQ(support::RowOf(pressed, 8, 14, 35), std::string(8, ' ') + "Setup" + std::string(9, ' '));
      for (int x = 14; x <= 35; ++x) EXPECT_EQ(pressed.Attr(x, 8), 0x70);
      for (int x = 13; x <= 35; ++x) {
        EXPECT_EQ(pressed.Char(x, 9), ' ') << x;
        EXPECT_EQ(pressed.Attr(x, 9), platform::MakeAttribute(9, 9)) << x;
      }
    }
    EXPECT_EQ(camera.shots.back().bytes, platform::VideoMemory().bytes) << "the last pause shows the raised button";
    ExpectRaisedSetup();
    EXPECT_EQ(CharAt(36, 8), '.');
    EXPECT_EQ(CharAt(13, 10), '.');
  }
}

TEST_F(ButtonsTest, CaptionsAreCentredAndCutToTheWidth) {
  struct Case {
    uint8_t width;
    const char* caption;
    std::string face;
  };
  const Case cases[] = {{3, "1", " 1 "},          {6, "Quit", " Quit "},  {9, "<", "    <    "},
                        {9, "Quit", "  Quit   "}, {4, "Toolong", "Tool"}, {5, "", "     "}};
  for (const Case& c : cases) {
    const Button button[] = {{c.caption, 0, 1, 1, c.width, false, 0}};
    DrawButtonRow(ButtonRow{10, 6, {0, 7, 0, 8}, button});
    EXPECT_EQ(Row(6, 10, 10 + c.width - 1), c.face) << c.caption;
  }
}

TEST_F(ButtonsTest, ColoursComeFromTheRowsStyle) {
  const Button quit[] = {{"Quit", 'Q', 4, 3, 22, false, 0}};
  DrawButtonRow(ButtonRow{1, 3, {14, 1, 0, 8}, quit});
  EXPECT_EQ(AttrAt(4, 5), platform::MakeAttribute(14, 1));
  EXPECT_EQ(AttrAt(26, 5), platform::MakeAttribute(8, 0));
  EXPECT_EQ(AttrAt(10, 6), platform::MakeAttribute(8, 0));
}

TEST_F(ButtonsTest, AButtonOnTheLastRowsStaysOnTheScreen) {
  DelayCamera& camera = support::InstallScriptedBackend<DelayCamera>();
  const Button edge[] = {{"Edge", 0, 72, 25, 9, true, 0}};
  const ButtonRow row{1, 1, {0, 7, 0, 0}, edge};
  DrawButtonRow(row);
  EXPECT_EQ(Row(25, 72, 80), "  Edge   ");
  AnimateButton(row, row.buttons[0]);
  ASSERT_EQ(camera.shots.size(), 2u);
  EXPECT_EQ(support::RowOf(camera.shots[0], 25, 73, 80), "  Edge  ");
  EXPECT_EQ(Row(25, 72, 80), "  Edge   ");
}

// A click hits a button on its face's row only, from its first column to its
// last; the shadow is no part of it.
TEST_F(ButtonsTest, AClickHitsTheFaceOnly) {
  struct Case {
    int column, row;
    bool hits;
  };
  const Case cases[] = {{13, 8, true},  {34, 8, true},  {12, 8, false}, {35, 8, false},
                        {20, 7, false}, {20, 9, false}, {14, 9, false}};
  for (const Case& c : cases)
    EXPECT_EQ(kRow.Hits(kRow.buttons[0], c.column, c.row), c.hits) << c.column << "," << c.row;
}

}  // namespace
}  // namespace toolkit
