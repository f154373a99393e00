// The colour editor's screen: five buttons on the left, and on the right a
// sample of the item in its own colours with the names of the four colours.

#include "editor/screens/colour_screen.h"

#include <string>

#include "platform/console/console.h"
#include "toolkit/buttons.h"
#include "toolkit/colour_names.h"
#include "toolkit/screen_parts.h"
#include "toolkit/title_line.h"
#include "toolkit/video_writer.h"

namespace editor::screens {
namespace {

namespace parts = toolkit::parts;
using toolkit::Button;
using toolkit::ButtonRow;
using toolkit::ClearArea;
using toolkit::ColourName;
using toolkit::DrawFilledFrame;
using toolkit::SwatchAttr;
using toolkit::SwatchChar;

// Draws the colour editor in two steps that keep no state between calls. DrawColourScreen lays
// down the title, background, status line and buttons; ShowColourSample then paints the item and
// its colour names beside them. The sample must come second, because the background fill covers
// its rows, and it can be called again after a colour changes since it clears the places it writes
// to.
constexpr Button kColourButtons[] = {
    {"Foreground Colour", 'F', 4, 3, 22, false, static_cast<uint8_t>(ColourKind::Text)},
    {"Background Colour", 'B', 4, 6, 22, false, static_cast<uint8_t>(ColourKind::Back)},
    {"Line Colour", 'L', 4, 9, 22, false, static_cast<uint8_t>(ColourKind::Line)},
    {"Header Colour", 'H', 4, 12, 22, false, static_cast<uint8_t>(ColourKind::Header)},
    {"Quit", 'Q', 4, 15, 22, false, kColourQuit},
};

// The sample's place on the screen.
constexpr int kLeft = 31, kRight = 78, kTop = 4, kBottom = 15;

}  // namespace

// The static row is built on the first call and lasts to the end of the program, so callers may
// hold on to the reference. Its 1, 3 matches the top left of the window that DrawColourScreen
// sets.
const ButtonRow& ColourButtons() {
  static const ButtonRow row{1, 3, {0, 7, 0, 8}, kColourButtons};
  return row;
}

void DrawColourScreen() {
  using namespace parts;
  toolkit::ShowTitleLine("Press F, B, L or H to change a colour, Q to finish");
  // Only Quit leaves this screen: the bar's close mark would be a dead spot.
  Put(1, 1, kStatusAttr, "   ");
  FillRows(3, 24, platform::MakeAttribute(7, 0));
  StatusLine({{"F B L H", "Pick a colour"}, {"F1", "Help"}, {"Q", "Finish"}});
  platform::Con().Window(1, 3, 80, 24);
  toolkit::DrawButtonRow(ColourButtons());
}

void ShowColourSample(const common::NewsItem& item) {
  using namespace parts;
  // Backgrounds keep three bits and the other colours four, so a stored background of 12 shows as
  // 4. The names below use these same masked values and so agree with the sample.
  const uint8_t bg = item.BackColour & 0x07;
  const uint8_t text = item.TextColour & 0x0F;
  const uint8_t line = item.LineColour & 0x0F;
  const uint8_t header = item.HeaderColour & 0x0F;
  DrawFilledFrame(kLeft - 1, kTop - 1, kRight + 1, kBottom + 1, 7, 0, 1);
  PutCentred(kLeft, kRight, kTop - 1, platform::MakeAttribute(11, 0), " Sample ");
  ClearArea(kLeft, kTop, kRight, kBottom, 7, bg);
  // 78 - 31 + 1 gives 48 columns; texts are cut to 46, which leaves a blank column on either side.
  const int width = kRight - kLeft + 1;
  const std::string headerText = item.Header.empty() ? std::string("The item's header") : item.Header.str();
  Put(kLeft + 1, kTop + 1, platform::MakeAttribute(header, bg), headerText.substr(0, static_cast<size_t>(width - 2)));
  Put(kLeft + 1, kTop + 2, platform::MakeAttribute(line, bg), std::string(static_cast<size_t>(width - 2), kHorizontal));
  int row = kTop + 4;
  for (const auto& stored : item.Lines) {
    // Text runs from row 8 to row 14, so at most seven lines show. Empty lines are skipped and
    // take no row.
    if (row > kBottom - 1) break;
    if (stored.empty()) continue;
    Put(kLeft + 1, row++, platform::MakeAttribute(text, bg), stored.str().substr(0, static_cast<size_t>(width - 2)));
  }
  // The row has not moved, so no line was written and a placeholder shows the text colour instead.
  if (row == kTop + 4) Put(kLeft + 1, row, platform::MakeAttribute(text, bg), "The text of the item");
  // The colours by name below the sample.
  struct Named {
    std::string_view label;
    uint8_t colour;
  };
  const Named names[] = {{"Foreground", text}, {"Background", bg}, {"Line", line}, {"Header", header}};
  int y = kBottom + 3;
  for (const Named& n : names) {
    // Colour names differ in length; without clearing, a shorter one would leave the end of the
    // previous name standing.
    ClearArea(kLeft - 1, y, 80, y, 7, 0);
    Put(kLeft - 1, y, kLabelAttr, Join({n.label, ":"}));
    Put(kLeft + 11, y, SwatchAttr(n.colour), std::string(3, SwatchChar(n.colour)));
    Put(kLeft + 15, y, platform::MakeAttribute(7, 0), Join({ColourName(n.colour), " (", Decimal(n.colour), ")"}));
    ++y;
  }
}

}  // namespace editor::screens
