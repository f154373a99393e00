// The instruction line at the top of every screen of the editor.
#include "toolkit/title_line.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/console/console.h"
#include "toolkit_fixture.h"

namespace toolkit {
namespace {

using platform::Con;
using testing::ToolkitTest;

// Cuts the blanks at both ends: "  ab " has its first other character at 2 and its last at 3, so 2
// characters are kept.
std::string Trim(const std::string& s) {
  const size_t a = s.find_first_not_of(' ');
  // A row of blanks has no such position, and substr would throw on npos.
  if (a == std::string::npos) return "";
  return s.substr(a, s.find_last_not_of(' ') - a + 1);
}

class ScreensTest : public ToolkitTest {};

TEST_F(ScreensTest, TitleLineHasItsCloseMarkAtTwoOneAndTheTextBelow) {
  FillScreen('.', 0x07);
  // The window starts at row 3, so both title rows lie outside it.
  Con().Window(1, 3, 80, 24);
  ShowTitleLine("Setup Info");
  EXPECT_EQ(CharAt(2, 1), 0xFE);
  EXPECT_NE(CharAt(1, 1), 0xFE);
  EXPECT_NE(CharAt(3, 1), 0xFE);
  EXPECT_EQ(Trim(Row(2)), "Setup Info");
  EXPECT_EQ(Row(3), std::string(80, '.')) << "two rows only";
  EXPECT_EQ(Con().WindowTop(), 3) << "the caller's window stays";
}

TEST_F(ScreensTest, TitleLineCutsATextWiderThanTheScreen) {
  ShowTitleLine(std::string(100, 'w'));
  EXPECT_EQ(Row(2), std::string(80, 'w'));
  // Row 3 still holds the 0 of a fresh screen, so the 20 characters too many did not wrap.
  EXPECT_EQ(CharAt(1, 3), 0);
}

}  // namespace
}  // namespace toolkit
