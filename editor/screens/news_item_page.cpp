// The viewer's page: one item laid out as the bulletin shows it to the callers
// (header, date line, text, prompt line), in the item's own colours, with the
// viewer's three buttons below.

#include "editor/screens/news_item_page.h"

#include <string>

#include "layout/item_rows.h"
#include "platform/console/console.h"
#include "toolkit/buttons.h"
#include "toolkit/screen_parts.h"
#include "toolkit/video_writer.h"

namespace editor::screens {
namespace {

namespace parts = toolkit::parts;
using toolkit::Button;
using toolkit::ButtonRow;

constexpr Button kViewerButtons[] = {
    {"<", 0, 3, 23, 9, false, static_cast<uint8_t>(ViewerAction::Previous)},
    {">", 0, 16, 23, 9, false, static_cast<uint8_t>(ViewerAction::Next)},
    {"Quit", 'Q', 29, 23, 9, false, static_cast<uint8_t>(ViewerAction::Quit)},
};

constexpr int kPageTop = 3;
constexpr int kPageBottom = 22;  // the buttons take row 23
constexpr int kButtonRow = 23;
// The prompt line of an item too long for the page goes on the bottom row, in
// place of the key help: row 24 takes the buttons' shadows.
constexpr int kOverflowRow = 25;

// A row of pieces in different attributes, written one after the other.
void DrawRow(int y, const layout::Row& row, const common::NewsItem& item, uint8_t bg) {
  int x = 1;
  for (const layout::Run& run : row.Runs()) {
    if (!run.text.empty())
      parts::Put(x, y, platform::MakeAttribute(layout::RoleColour(run.role, item) & 0x0F, bg), run.text);
    x += static_cast<int>(run.text.size());
  }
}

void DrawButtons() { toolkit::DrawButtonRow(ViewerButtons()); }

}  // namespace

const ButtonRow& ViewerButtons() {
  // Released, the viewer's buttons have a black shadow on the black page.
  static const ButtonRow row{1, 1, {0, 7, 0, 0}, kViewerButtons};
  return row;
}

void ShowNewsItem(const common::NewsTable& table, const common::ConfigRecord& config, int n) {
  using namespace parts;
  FillRows(kButtonRow, kButtonRow + 1, platform::MakeAttribute(7, 0));
  StatusLine({{"\x1B \x1A", "Previous, next"},
              {"Tab", "Four on"},
              {"Home End", "First, last"},
              {"F1", "Help"},
              {"Q", "Quit"}});
  if (n < 1 || n > common::NewsTable::kSlots) {
    FillRows(kPageTop, kPageBottom, platform::MakeAttribute(7, 0));
    DrawButtons();
    return;
  }
  const common::NewsItem& item = table.Item(n);
  const uint8_t bg = item.BackColour & 0x07;
  FillRows(kPageTop, kPageBottom, platform::MakeAttribute(7, bg));

  const layout::ItemRows rows(item, config, layout::Form::Coloured);
  const int last = layout::LastTextLine(item);
  // The page holds 20 rows; the two spacer rows of the bulletin give way (the
  // one before the prompt first) when the text is long, and a full 18-line item
  // puts its prompt line below the buttons. The credit line is the viewer's
  // title, not part of the page.
  int room = (kPageBottom - kPageTop + 1) - (3 + last);
  const bool spacerAfterDate = room-- > 0;
  const bool spacerBeforePrompt = room-- > 0;

  int y = kPageTop;
  for (const layout::Row& row : rows.Rows()) {
    switch (row.kind) {
      case layout::RowKind::Credit: continue;
      case layout::RowKind::GapAfterDate:
        if (spacerAfterDate) ++y;
        continue;
      case layout::RowKind::GapBeforePrompt:
        if (spacerBeforePrompt) ++y;
        continue;
      case layout::RowKind::Prompt:
        if (y > kPageBottom) {
          y = kOverflowRow;
          FillRows(y, y, platform::MakeAttribute(7, bg));
        }
        break;
      default: break;
    }
    DrawRow(y++, row, item, bg);
  }

  DrawButtons();
  Put(42, kButtonRow, platform::MakeAttribute(7, 0), Join({"Item ", Decimal(n), " of ", Decimal(table.ItemCount)}));
}

}  // namespace editor::screens
