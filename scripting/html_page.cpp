#include "scripting/html_page.h"

#include <array>
#include <cstdio>
#include <cstring>

#include "layout/item_rows.h"
#include "platform/console/cp437.h"
#include "platform/console/pc_colours.h"
#include "scripting/atom_feed.h"

namespace scripting {
namespace {

constexpr size_t kColumns = 80;

// A PC colour as CSS writes it: "#aa5500".
std::string CssColour(int pc) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string css = "#";
  const uint32_t rgb = platform::kPcRgb[static_cast<size_t>(pc & 15)];
  for (int shift = 20; shift >= 0; shift -= 4) css += kHex[(rgb >> shift) & 15];
  return css;
}

// Writes into the rows as a terminal does: at the cursor in the current
// colours; clearing to the end of the row fills it with the background.
class Screen {
 public:
  std::vector<ScreenRow> rows;
  uint8_t fg = 7, bg = 0;

  void NewRow() {
    rows.emplace_back(kColumns, Cell{' ', 7, 0});
    col_ = 0;
  }
  void Put(std::string_view cp437) {
    for (const char c : cp437) {
      if (col_ < kColumns) rows.back()[col_] = Cell{static_cast<uint8_t>(c), fg, bg};
      ++col_;
    }
  }
  void ClearToEol() {
    for (size_t x = col_; x < kColumns; ++x) rows.back()[x] = Cell{' ', fg, bg};
  }

 private:
  size_t col_ = 0;
};

// The markup of one code page 437 character: itself when it is plain ASCII,
// else a character reference, so nothing is ever read as markup.
std::string EscapeOf(uint8_t code) {
  const char32_t c = code == 0 ? U' ' : platform::Cp437ToUnicode(code);
  switch (c) {
    case U'<': return "&lt;";
    case U'>': return "&gt;";
    case U'&': return "&amp;";
    case U'"': return "&quot;";
    case U'\'': return "&#39;";
    default: break;
  }
  if (c >= 0x20 && c < 0x7F) return std::string(1, static_cast<char>(c));
  char buf[16];
  std::snprintf(buf, sizeof buf, "&#x%X;", static_cast<unsigned>(c));
  return buf;
}

// The markup of all 256 codes, made once for the run, each in a fixed room
// ("&#x2591;" is the longest), so a run of characters is copied room by room.
struct Markup {
  static constexpr size_t kRoom = 8;
  struct Code {
    char bytes[kRoom];
    uint8_t size;
  };
  std::array<Code, 256> of{};
  Markup() {
    for (size_t k = 0; k < of.size(); ++k) {
      const std::string text = EscapeOf(static_cast<uint8_t>(k));
      of[k].size = static_cast<uint8_t>(text.copy(of[k].bytes, kRoom));
    }
  }
};

const Markup& Markups() {
  static const Markup markup;
  return markup;
}

// The markup of a run of cells.
void EscapeCells(std::string& out, const Cell* cells, size_t count) {
  const Markup& markup = Markups();
  const size_t at = out.size();
  out.resize(at + count * Markup::kRoom);
  char* p = out.data() + at;
  for (size_t k = 0; k < count; ++k) {
    const Markup::Code& code = markup.of[cells[k].ch];
    std::memcpy(p, code.bytes, Markup::kRoom);
    p += code.size;
  }
  out.resize(static_cast<size_t>(p - out.data()));
}

void Escape(std::string& out, uint8_t code) {
  const Markup::Code& c = Markups().of[code];
  out.append(c.bytes, c.size);
}

void EscapeText(std::string& out, std::string_view cp437) {
  for (const char c : cp437) Escape(out, static_cast<uint8_t>(c));
}

}  // namespace

std::vector<ScreenRow> BulletinScreen(const common::NewsItem& item, const common::ConfigRecord& config) {
  const layout::ItemRows rows(item, config, layout::Form::Coloured);
  Screen s;
  for (const layout::Row& row : rows.Rows()) {
    s.NewRow();
    // The page was cleared in black; the header's row stays as cleared behind
    // its text, the rows after it take the item's background.
    s.bg = row.kind == layout::RowKind::Credit ? 0 : item.BackColour & 7;
    if (row.fill == layout::Fill::BeforeRuns) s.ClearToEol();
    for (const layout::Run& run : row.Runs()) {
      s.fg = layout::RoleColour(run.role, item) & 15;
      s.Put(run.text);
    }
    if (row.fill == layout::Fill::AfterRuns) s.ClearToEol();
  }
  return s.rows;
}

std::string BulletinPage(const common::NewsTable& table, const std::vector<int>& items,
                         const common::ConfigRecord& config, std::string_view feedUrl) {
  std::string out;
  out.reserve(4096 + items.size() * 16384);  // an item's screen is some 10 KB of markup
  out += "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n";
  // The page asks for nothing from anywhere: no script, font, picture or sheet.
  out += "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; style-src 'unsafe-inline'\">\n";
  out += "<meta name=\"viewport\" content=\"width=device-width\">\n<title>";
  EscapeText(out, layout::kCreditText);
  out += "</title>\n";
  if (!feedUrl.empty()) {
    out += "<link rel=\"alternate\" type=\"application/atom+xml\" href=\"" + XmlEscape(feedUrl) + "\">\n";
  }
  out += "<style>\n";
  out += "body{background:#000;color:#aaaaaa;margin:16px}\n";
  out +=
      "pre.screen{font-family:\"DejaVu Sans Mono\",\"Liberation Mono\",\"Courier New\",monospace;"
      "font-size:16px;line-height:1.25;margin:0 0 24px 0;display:block;width:max-content;background:#000}\n";
  // Each run of cells fills the whole height of its row, as on a screen.
  out += "pre.screen span{display:inline-block;height:1.25em;vertical-align:top}\n";
  for (int c = 0; c < 16; ++c) out += ".f" + std::to_string(c) + "{color:" + CssColour(c) + "}\n";
  for (int c = 0; c < 8; ++c) out += ".b" + std::to_string(c) + "{background:" + CssColour(c) + "}\n";
  out += "</style>\n</head>\n<body>\n";

  // Each screen carries its item's anchor, the fragment of the item's link in
  // the feed: it stays with the item however the table is reordered.
  const std::vector<std::string> anchors = ItemAnchors(table);
  for (const int n : items) {
    out += "<pre class=\"screen\" id=\"";
    out += anchors[static_cast<size_t>(n)];
    out += "\">";
    for (const ScreenRow& row : BulletinScreen(table.Item(n), config)) {
      size_t x = 0;
      while (x < row.size()) {
        size_t end = x;
        while (end < row.size() && row[end].fg == row[x].fg && row[end].bg == row[x].bg) ++end;
        out += "<span class=\"f";
        out += std::to_string(row[x].fg);
        out += " b";
        out += std::to_string(row[x].bg);
        out += "\">";
        EscapeCells(out, row.data() + x, end - x);
        out += "</span>";
        x = end;
      }
      out += "\n";
    }
    out += "</pre>\n";
  }
  out += "</body>\n</html>\n";
  return out;
}

}  // namespace scripting
