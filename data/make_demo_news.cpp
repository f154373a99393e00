// Builds the demo board's news database (vs6.dat) from its readable source
// (data/demo_news.txt). Lines are stored as the editor stores them: a blank
// line is empty, a line as typed fills the 76-column text area, trailing
// spaces included, and centred or right-aligned lines are placed as the
// editor's justification places them when an item is saved.
//
//   make_demo_news demo_news.txt vs6.dat
#include <sstream>
#include <string>

#include "common/item_store.h"
#include "common/news_file.h"
#include "data/source_file.h"
#include "platform/atomic_file.h"
#include "platform/dos_errors.h"

namespace {

using data::BadInput;
using data::Trim;

// Compiles a text description of news items into the binary news table. Parse keeps a current
// item, opened by "@item", and the settings and marked text lines that follow go into it until the
// next "@item" or the end of the source. Text lines pass through PlacedLine, which gives them
// their final column position, while the other values are checked for range before they are
// stored. The table is saved only after the whole source has been accepted, as any fault throws
// BadInput out of Build.
constexpr size_t kLineWidth = common::kLineWidth;

// A text line as it stands on the editor's screen: `mark` is "|" (as typed),
// "^" (centred) or ">" (right-aligned).
std::string PlacedLine(char mark, const std::string& text) {
  std::string raw = text;
  // getline leaves the "\r" of a CR LF source in place; it must go before the width is measured,
  // or a full line would seem one too long.
  if (!raw.empty() && raw.back() == '\r') raw.pop_back();
  if (raw.size() > kLineWidth) throw BadInput{"a text line is longer than 76 characters"};
  // Only spaces count as blank here, so a line holding just a tab goes on to the control character
  // check and is refused.
  if (raw.find_first_not_of(' ') == std::string::npos) return {};
  for (unsigned char c : raw)
    if (c < 32) throw BadInput{"a text line holds a control character (a tab?)"};
  if (mark == '|') {
    raw.resize(kLineWidth, ' ');
    return raw;
  }
  // Placed lines keep no trailing spaces, as the editor's justification leaves them.
  const size_t first = raw.find_first_not_of(' ');
  const std::string core = raw.substr(first, raw.find_last_not_of(' ') - first + 1);
  // A core of 11 characters, centred in 76, gets (76 - 11) / 2 = 32 spaces, the odd column falling
  // to the right; right-aligned it gets 65. The width check above keeps the subtraction from
  // wrapping below zero.
  const size_t fill = mark == '^' ? (kLineWidth - core.size()) / 2 : kLineWidth - core.size();
  return std::string(fill, ' ') + core;
}

int Number(const std::string& word, int low, int high, const char* what) {
  // Digits only and at most four of them, so stoi below cannot throw. Signs and blanks are
  // refused, leading zeros are not: 07 is 7.
  if (word.empty() || word.size() > 4 || word.find_first_not_of("0123456789") != std::string::npos)
    throw BadInput{std::string(what) + " must be a number, not \"" + word + "\""};
  const int n = std::stoi(word);
  if (n < low || n > high)
    throw BadInput{std::string(what) + " must be from " + std::to_string(low) + " to " + std::to_string(high)};
  return n;
}

void SetColours(common::NewsItem& item, const std::string& value) {
  std::istringstream in(value);
  std::string h, l, t, b, extra;
  // The read of a fifth word has to fail, so both too few and too many values are refused.
  if (!(in >> h >> l >> t >> b) || (in >> extra))
    throw BadInput{"Colours takes four numbers: header, line, text, background"};
  item.HeaderColour = static_cast<uint8_t>(Number(h, 0, 15, "the header colour"));
  item.LineColour = static_cast<uint8_t>(Number(l, 0, 15, "the line colour"));
  item.TextColour = static_cast<uint8_t>(Number(t, 0, 15, "the text colour"));
  // The background stops at 7 because the ANSI layout uses only its low three bits: 9 would come
  // out as 1 there.
  item.BackColour = static_cast<uint8_t>(Number(b, 0, 7, "the background colour"));
}

void SetDate(common::NewsItem& item, const std::string& value) {
  const size_t a = value.find('/');
  // A missing first slash carries npos over into b, so the one test below covers both slashes.
  const size_t b = a == std::string::npos ? a : value.find('/', a + 1);
  if (b == std::string::npos) throw BadInput{"Date is day/month/year"};
  item.Day = static_cast<uint16_t>(Number(value.substr(0, a), 1, 31, "the day"));
  // In 5/12/1997 the slashes are at 1 and 4, so the month is the 4 - 1 - 1 = 2 characters from
  // position 2. A third slash would end up in the year and be refused by Number.
  item.Month = static_cast<uint16_t>(Number(value.substr(a + 1, b - a - 1), 1, 12, "the month"));
  item.Year = static_cast<uint16_t>(Number(value.substr(b + 1), 1980, 2099, "the year"));
}

common::NewsTable Parse(std::istream& in, const std::string& sourceName) {
  common::NewsTable table;
  int textLines = 0;
  bool hasDate = false;
  // Checks the item that is ending; before the first "@item" the count is 0 and it does nothing.
  auto finishItem = [&] {
    if (table.ItemCount > 0 && !hasDate) throw BadInput{"item " + std::to_string(table.ItemCount) + " has no Date"};
  };
  data::ReadSourceLines(in, sourceName, [&](const std::string& line, int) {
    // The mark is looked for in the untrimmed line, so it must stand in the first column, and
    // trailing spaces reach PlacedLine intact.
    if (!line.empty() && (line[0] == '|' || line[0] == '^' || line[0] == '>')) {
      if (table.ItemCount == 0) throw BadInput{"a text line before the first @item"};
      if (textLines == common::NewsItem::kLineCount) throw BadInput{"an item holds at most 18 text lines"};
      // The mark and one blank after it are not part of the line.
      std::string text = line.substr(1);
      if (!text.empty() && text[0] == ' ') text.erase(0, 1);
      // Items are numbered from 1 but Lines from 0, so textLines is both the count so far and the
      // next free index.
      table.Item(table.ItemCount).Lines[static_cast<size_t>(textLines++)] = PlacedLine(line[0], text);
      return;
    }
    const std::string t = Trim(line);
    if (t.empty() || t[0] == '#') return;
    if (t == "@item") {
      // Must come before the count goes up, so that the message names the item just ended and not
      // the new one.
      finishItem();
      if (table.ItemCount == common::NewsTable::kSlots) throw BadInput{"the table holds at most 30 items"};
      ++table.ItemCount;
      textLines = 0;
      hasDate = false;
      return;
    }
    // Only the first colon divides, so a header may hold more of them, as in Header: Tonight:
    // 19:30.
    const size_t colon = t.find(':');
    if (colon == std::string::npos) throw BadInput{"expected Header:, Colours:, Date: or a text line"};
    if (table.ItemCount == 0) throw BadInput{"a setting before the first @item"};
    common::NewsItem& item = table.Item(table.ItemCount);
    // The key is compared as written: unlike the names in config.txt, case matters, and a blank
    // before the colon makes it unknown. A repeated setting replaces the earlier one.
    const std::string key = t.substr(0, colon);
    const std::string value = Trim(t.substr(colon + 1));
    if (key == "Header") {
      if (value.size() > 70) throw BadInput{"a header holds at most 70 characters"};
      item.Header = value;
    } else if (key == "Colours") {
      SetColours(item, value);
    } else if (key == "Date") {
      SetDate(item, value);
      hasDate = true;
    } else {
      throw BadInput{"unknown setting \"" + key + "\""};
    }
  });
  // The last item has no "@item" after it, so it is checked here, outside ReadSourceLines, and the
  // source name is added by hand.
  try {
    finishItem();
  } catch (const BadInput& e) {
    throw BadInput{sourceName + ": " + e.message};
  }
  return table;
}

std::string Build(std::istream& in, const std::string& source, const std::string& output) {
  // Parse is evaluated as an argument, so a fault in the source throws before SaveNewsTable
  // starts.
  const platform::FileResult saved = common::SaveNewsTable(output, Parse(in, source));
  platform::TellNotice(saved.notice());
  return saved.message();
}

}  // namespace

int main(int argc, char** argv) {
  return data::RunBuilder(argc, argv, "make_demo_news", "demo_news.txt vs6.dat", Build);
}
