// The item editor's screen: the header field, a ruled text area of 18 lines
// numbered on the left, and the keys on the status line. The text area must be
// all blanks in light grey on black, because the editor reads what is typed
// there straight back out of the cells.

#include "editor/screens/editor_screen.h"

#include "platform/console/console.h"
#include "toolkit/screen_parts.h"
#include "toolkit/video_writer.h"

namespace editor::screens {

namespace parts = toolkit::parts;

void DrawEditorScreen() {
  using namespace parts;
  FillRows(3, 24, platform::MakeAttribute(7, 0));
  Put(2, 4, kLabelAttr, "Header:");
  // The rule above the text area and its left border, with the line numbers.
  std::string rule(80, kHorizontal);
  rule[2] = static_cast<char>(0xC2);   // the rule meets the border
  rule[79] = static_cast<char>(0xBF);  // corner above the right border
  Put(1, 5, kDimAttr, rule);
  for (int line = 1; line <= 18; ++line) {
    const int row = line + 5;
    const std::string number = Join({line < 10 ? " " : "", Decimal(line)});
    Put(1, row, kDimAttr, number);
    Put(3, row, kDimAttr, std::string(1, kVertical));
    Put(80, row, kDimAttr, std::string(1, kVertical));
  }
  StatusLine({{"F1", "Help"}, {"Ins", "Insert mode"}, {"Tab", "Move on"}, {"Esc", "Finish"}});
  platform::Con().Window(1, 3, 80, 24);
}

}  // namespace editor::screens
