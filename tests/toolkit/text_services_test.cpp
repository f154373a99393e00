/*
 * Runs three text routines against tables of inputs and expected results: padding a text within a
 * 76-column line, the left fill that centres it, and the test for a blank line. Each test calls
 * its function directly and shares no state with the others.
 */
#include "toolkit/text_services.h"

#include <gtest/gtest.h>

#include <string>

namespace toolkit {
namespace {

TEST(TextServices, JustifyText) {
  struct Case {
    uint8_t mode;
    std::string text;
    std::string expected;
  };
  const std::string word = "News";
  const std::string full(76, 'x');
  // Modes 2 and 3 strip the outer spaces before padding, and the other modes listed return the
  // text untouched. Right-justified "two words" has 9 characters, so 76 - 9 = 67 spaces go in
  // front.
  const Case cases[] = {
      {2, "News", std::string(36, ' ') + "News"},
      {2, "   News   ", std::string(36, ' ') + "News"},
      {2, "odd", std::string(36, ' ') + "odd"},  // (76 - 3) div 2 = 36
      {3, "News", std::string(72, ' ') + "News"},
      {3, "  two words  ", std::string(67, ' ') + "two words"},
      {1, "  left as is  ", "  left as is  "},
      {0, "  other mode  ", "  other mode  "},
      {7, " x", " x"},
      {2, full, full},
      {3, full, full},
      {2, "    ", ""},
      {3, "", ""},
      {2, " inner  spaces stay ", std::string(29, ' ') + "inner  spaces stay"},
  };
  for (const Case& c : cases) EXPECT_EQ(JustifyText(static_cast<Justification>(c.mode), c.text), c.expected) << int(c.mode) << " '" << c.text << "'";
}

TEST(TextServices, CentreFillIsSignedAndTruncates) {
  struct Case {
    size_t length;
    int16_t fill;
  };
  // Past 76 the fill goes negative and rounds towards zero: 77 gives -1 / 2 = 0, and 255 gives
  // -179 / 2 = -89.
  const Case cases[] = {{0, 38}, {1, 37}, {10, 33}, {11, 32}, {40, 18}, {75, 0}, {76, 0}, {77, 0}, {78, -1},
                        {80, -2}, {255, -89}};
  for (const Case& c : cases) EXPECT_EQ(CentreFill(std::string(c.length, 'p')), c.fill) << c.length;
}

TEST(TextServices, IsBlankLine) {
  struct Case {
    std::string text;
    bool blank;
  };
  // Only spaces count as blank, so a tab or a zero byte makes a line non-blank.
  const Case cases[] = {{"", true},          {" ", true},  {std::string(76, ' '), true}, {"a", false},
                        {"   x   ", false},  {"\t", false}, {std::string(1, '\0'), false}, {"  .", false}};
  for (const Case& c : cases) EXPECT_EQ(IsBlankLine(c.text), c.blank) << "'" << c.text << "'";
}

}  // namespace
}  // namespace toolkit
