// The viewer's page: one item laid out as the bulletin shows it to the callers
// (header, date line, text, prompt line), in the item's own colours, with the
// viewer's three buttons below.

#include "toolkit/news_item_page.h"

#include <string>

#include "platform/console.h"
#include "toolkit/buttons.h"
#include "toolkit/screen_parts.h"
#include "toolkit/text_services.h"
#include "toolkit/video_writer.h"

namespace toolkit {
namespace {

constexpr int kPageTop = 3;
constexpr int kPageBottom = 22;  // the buttons take row 23
constexpr int kButtonRow = 23;
// The prompt line of an item too long for the page goes on the bottom row, in
// place of the key help: row 24 takes the buttons' shadows.
constexpr int kOverflowRow = 25;

std::string Run(int count, uint8_t ch) {
  return count > 0 ? std::string(static_cast<size_t>(count), static_cast<char>(ch)) : std::string();
}

// The number of the last text line the bulletin writes: trailing blank lines are
// left out, but line 1 always counts.
int LastLine(const common::NewsItem& item) {
  int last = 1;
  for (int i = 0; i < common::NewsItem::kLineCount; ++i) {
    if (!IsBlankLine(item.Lines[static_cast<size_t>(i)].str())) last = i + 1;
  }
  return last;
}

// A row of pieces in different attributes, written one after the other.
class RowWriter {
 public:
  RowWriter(int y) : y_(y) {}
  void Add(uint8_t attr, std::string_view text) {
    parts::Put(x_, y_, attr, text);
    x_ += static_cast<int>(text.size());
  }

 private:
  int x_ = 1;
  int y_;
};

void DrawDateLine(int y, const common::NewsItem& item, uint8_t lc, uint8_t bg) {
  const uint8_t white = CellAttr(15, bg);
  const uint8_t line = CellAttr(item.LineColour & 0x0F, bg);
  RowWriter row(y);
  row.Add(white, parts::Decimal(item.Day));
  row.Add(line, "/");
  row.Add(white, parts::Decimal(item.Month));
  row.Add(line, "/");
  row.Add(white, parts::Decimal(item.Year));
  row.Add(line, parts::Join({" ", Run(67 + (item.Day < 10 && item.Month < 10 ? 1 : 0), lc)}));
}

void DrawPromptLine(int y, const common::NewsItem& item, const common::ConfigRecord& config, uint8_t bg) {
  const uint8_t line = CellAttr(item.LineColour & 0x0F, bg);
  const std::string prompt = config.Prompt.str();
  const int n = CentreFill(prompt);
  const bool extra = 2 * n + static_cast<int>(prompt.size()) < 76;
  RowWriter row(y);
  row.Add(line, parts::Join({Run(n, config.LineChar), "["}));
  row.Add(CellAttr(15, bg), prompt);
  row.Add(line, parts::Join({"]", Run(n - 1, config.LineChar), Run(extra ? 1 : 0, config.LineChar)}));
}

void DrawButtons() { DrawButtonRow(ViewerButtons()); }

}  // namespace

void ShowNewsItem(const common::NewsTable& table, const common::ConfigRecord& config, int n) {
  using namespace parts;
  FillRows(kButtonRow, kButtonRow + 1, CellAttr(7, 0));
  StatusLine({{"\x1B \x1A", "Previous, next"}, {"Tab", "Four on"}, {"Home End", "First, last"}, {"F1", "Help"},
              {"Q", "Quit"}});
  if (n < 1 || n > common::NewsTable::kSlots) {
    FillRows(kPageTop, kPageBottom, CellAttr(7, 0));
    DrawButtons();
    return;
  }
  const common::NewsItem& item = table.Item(n);
  const uint8_t bg = item.BackColour & 0x07;
  FillRows(kPageTop, kPageBottom, CellAttr(7, bg));

  const int last = LastLine(item);
  // The page holds 20 rows; the two spacer rows of the bulletin give way (the
  // one before the prompt first) when the text is long, and a full 18-line item
  // puts its prompt line below the buttons.
  int room = (kPageBottom - kPageTop + 1) - (3 + last);
  const bool spacerAfterDate = room-- > 0;
  const bool spacerBeforePrompt = room-- > 0;

  int y = kPageTop;
  Put(1, y++, CellAttr(item.HeaderColour & 0x0F, bg), item.Header.str());
  DrawDateLine(y++, item, config.LineChar, bg);
  if (spacerAfterDate) ++y;
  const uint8_t text = CellAttr(item.TextColour & 0x0F, bg);
  for (int i = 0; i < last; ++i) Put(1, y++, text, Join({" ", item.Lines[static_cast<size_t>(i)].str()}));
  if (spacerBeforePrompt) ++y;
  if (y > kPageBottom) {
    y = kOverflowRow;
    FillRows(y, y, CellAttr(7, bg));
  }
  DrawPromptLine(y, item, config, bg);

  DrawButtons();
  Put(42, kButtonRow, CellAttr(7, 0), Join({"Item ", Decimal(n), " of ", Decimal(table.ItemCount)}));
}

}  // namespace toolkit
