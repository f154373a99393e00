#include <gtest/gtest.h>

#include "platform/console.h"
#include "toolkit/buttons.h"
#include "toolkit/video_writer.h"
#include "toolkit_fixture.h"

namespace toolkit {
namespace {

using platform::Con;
using testing::ToolkitTest;

class ButtonsTest : public ToolkitTest {
 protected:
  void SetUp() override {
    ToolkitTest::SetUp();
    FillScreen('.', 0x07);
    Con().Window(10, 6, 70, 20);  // window (4, 3) is screen (13, 8)
  }
};

TEST_F(ButtonsTest, ARaisedButtonHasItsFaceAndAShadowBelowAndRight) {
  DrawButton(4, 3, 22, 0, 7, 9, 0, "Setup");
  EXPECT_EQ(Row(8, 13, 34), std::string(8, ' ') + "Setup" + std::string(9, ' '));
  for (int x = 13; x <= 34; ++x) EXPECT_EQ(AttrAt(x, 8), 0x70);
  EXPECT_EQ(CharAt(35, 8), 0xDC);
  EXPECT_EQ(AttrAt(35, 8), CellAttr(0, 9));
  for (int x = 14; x <= 35; ++x) {
    EXPECT_EQ(CharAt(x, 9), 0xDF);
    EXPECT_EQ(AttrAt(x, 9), CellAttr(0, 9));
  }
  EXPECT_EQ(CharAt(13, 9), ' ');
  EXPECT_EQ(AttrAt(13, 9) >> 4, 9) << "the surface under the face's first column";
  EXPECT_EQ(CharAt(12, 8), '.');
  EXPECT_EQ(CharAt(36, 8), '.');
  EXPECT_EQ(CharAt(13, 10), '.');
}

TEST_F(ButtonsTest, APressedButtonMovesRightAndLosesItsShadow) {
  DrawButton(4, 3, 22, 0, 7, 9, 0, "Setup");
  DrawButtonPressed(4, 3, 22, 0, 7, 9, "Setup");
  EXPECT_EQ(CharAt(13, 8), ' ');
  EXPECT_EQ(AttrAt(13, 8), CellAttr(9, 9));
  EXPECT_EQ(Row(8, 14, 35), std::string(8, ' ') + "Setup" + std::string(9, ' '));
  for (int x = 14; x <= 35; ++x) EXPECT_EQ(AttrAt(x, 8), 0x70);
  for (int x = 13; x <= 35; ++x) {
    EXPECT_EQ(CharAt(x, 9), ' ') << x;
    EXPECT_EQ(AttrAt(x, 9), CellAttr(9, 9)) << x;
  }
  // Released again it is the raised button once more.
  DrawButton(4, 3, 22, 0, 7, 9, 0, "Setup");
  EXPECT_EQ(Row(8, 13, 34), std::string(8, ' ') + "Setup" + std::string(9, ' '));
  EXPECT_EQ(CharAt(35, 8), 0xDC);
  EXPECT_EQ(CharAt(14, 9), 0xDF);
}

TEST_F(ButtonsTest, CaptionsAreCentredAndCutToTheWidth) {
  struct Case {
    uint8_t width;
    const char* caption;
    std::string face;
  };
  const Case cases[] = {{3, "1", " 1 "},         {6, "Quit", " Quit "}, {9, "<", "    <    "},
                        {9, "Quit", "  Quit   "}, {4, "Toolong", "Tool"}, {5, "", "     "}};
  for (const Case& c : cases) {
    DrawButton(1, 1, c.width, 0, 7, 0, 8, c.caption);
    EXPECT_EQ(Row(6, 10, 10 + c.width - 1), c.face) << c.caption;
  }
}

TEST_F(ButtonsTest, ColoursComeFromTheCaller) {
  Con().Window(1, 3, 80, 24);
  DrawButton(4, 3, 22, 14, 1, 0, 8, "Quit");
  EXPECT_EQ(AttrAt(4, 5), CellAttr(14, 1));
  EXPECT_EQ(AttrAt(26, 5), CellAttr(8, 0));
  EXPECT_EQ(AttrAt(10, 6), CellAttr(8, 0));
}

TEST_F(ButtonsTest, AButtonOnTheLastRowsStaysOnTheScreen) {
  Con().Window(1, 1, 80, 25);
  DrawButton(72, 25, 9, 0, 7, 0, 0, "Edge");
  EXPECT_EQ(Row(25, 72, 80), "  Edge   ");
  DrawButtonPressed(72, 25, 9, 0, 7, 0, "Edge");
  EXPECT_EQ(Row(25, 73, 80), "  Edge  ");
}

}  // namespace
}  // namespace toolkit
