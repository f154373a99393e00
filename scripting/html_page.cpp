#include "scripting/html_page.h"

#include <cstdio>

#include "common/item_store.h"
#include "platform/cp437.h"
#include "scripting/atom_feed.h"

namespace scripting {
namespace {

constexpr size_t kColumns = 80;
constexpr uint8_t kWhite = 15, kDarkGrey = 8;

// The sixteen colours of the PC's text mode.
constexpr const char* kPalette[16] = {"#000000", "#0000aa", "#00aa00", "#00aaaa", "#aa0000", "#aa00aa",
                                      "#aa5500", "#aaaaaa", "#555555", "#5555ff", "#55ff55", "#55ffff",
                                      "#ff5555", "#ff55ff", "#ffff55", "#ffffff"};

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
  void Run(uint8_t ch, int count) {
    for (int i = 0; i < count; ++i) Put(std::string_view(reinterpret_cast<const char*>(&ch), 1));
  }
  void ClearToEol() {
    for (size_t x = col_; x < kColumns; ++x) rows.back()[x] = Cell{' ', fg, bg};
  }

 private:
  size_t col_ = 0;
};

void Escape(std::string& out, uint8_t code) {
  const char32_t c = code == 0 ? U' ' : platform::Cp437ToUnicode(code);
  switch (c) {
    case U'<': out += "&lt;"; return;
    case U'>': out += "&gt;"; return;
    case U'&': out += "&amp;"; return;
    case U'"': out += "&quot;"; return;
    case U'\'': out += "&#39;"; return;
    default: break;
  }
  if (c >= 0x20 && c < 0x7F) {
    out += static_cast<char>(c);
    return;
  }
  char buf[16];
  std::snprintf(buf, sizeof buf, "&#x%X;", static_cast<unsigned>(c));
  out += buf;
}

void EscapeText(std::string& out, std::string_view cp437) {
  for (const char c : cp437) Escape(out, static_cast<uint8_t>(c));
}

int LastTextLine(const common::NewsItem& item) {
  int last = 1;
  for (int i = 1; i <= common::NewsItem::kLineCount; ++i) {
    if (!common::IsBlankLine(item.Lines[static_cast<size_t>(i - 1)].str())) last = i;
  }
  return last;
}

}  // namespace

std::vector<ScreenRow> BulletinScreen(const common::NewsItem& item, const common::ConfigRecord& config) {
  Screen s;
  const uint8_t lc = config.LineChar;
  const uint8_t back = item.BackColour & 7;

  s.NewRow();  // the page was cleared in black; the credit line in dark grey
  s.fg = kDarkGrey;
  s.bg = 0;
  s.Put(kBulletinCredit);

  s.NewRow();  // the header, in its colours; the row behind it stays as cleared
  s.fg = item.HeaderColour & 15;
  s.bg = back;
  s.Put(item.Header.str());

  s.NewRow();  // the date line
  s.ClearToEol();
  s.fg = kWhite;
  s.Put(std::to_string(item.Day));
  s.fg = item.LineColour & 15;
  s.Put("/");
  s.fg = kWhite;
  s.Put(std::to_string(item.Month));
  s.fg = item.LineColour & 15;
  s.Put("/");
  s.fg = kWhite;
  s.Put(std::to_string(item.Year));
  s.fg = item.LineColour & 15;
  s.Put(" ");
  s.Run(lc, 67 + (item.Day < 10 && item.Month < 10 ? 1 : 0));

  s.NewRow();
  s.ClearToEol();

  s.fg = item.TextColour & 15;
  const int last = LastTextLine(item);
  for (int i = 1; i <= last; ++i) {
    s.NewRow();
    s.Put(" ");
    s.Put(item.Lines[static_cast<size_t>(i - 1)].str());
    s.ClearToEol();
  }

  s.NewRow();
  s.fg = item.LineColour & 15;
  s.ClearToEol();

  s.NewRow();  // the prompt line
  s.ClearToEol();
  const std::string prompt = config.Prompt.str();
  const int fill = (common::kLineWidth - static_cast<int>(prompt.size())) / 2;
  s.Run(lc, fill);
  s.Put("[");
  s.fg = kWhite;
  s.Put(prompt);
  s.fg = item.LineColour & 15;
  s.Put("]");
  s.Run(lc, fill - 1 + (2 * fill + static_cast<int>(prompt.size()) < common::kLineWidth ? 1 : 0));
  return s.rows;
}

std::string BulletinPage(const common::NewsTable& table, const std::vector<int>& items,
                         const common::ConfigRecord& config, std::string_view feedUrl) {
  std::string out;
  out += "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n";
  // The page asks for nothing from anywhere: no script, font, picture or sheet.
  out += "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; style-src 'unsafe-inline'\">\n";
  out += "<meta name=\"viewport\" content=\"width=device-width\">\n<title>";
  EscapeText(out, kBulletinCredit);
  out += "</title>\n";
  if (!feedUrl.empty()) {
    out += "<link rel=\"alternate\" type=\"application/atom+xml\" href=\"" + XmlEscape(feedUrl) + "\">\n";
  }
  out += "<style>\n";
  out += "body{background:#000;color:#aaaaaa;margin:16px}\n";
  out += "pre.screen{font-family:\"DejaVu Sans Mono\",\"Liberation Mono\",\"Courier New\",monospace;"
         "font-size:16px;line-height:1.25;margin:0 0 24px 0;display:block;width:max-content;background:#000}\n";
  // Each run of cells fills the whole height of its row, as on a screen.
  out += "pre.screen span{display:inline-block;height:1.25em;vertical-align:top}\n";
  for (int c = 0; c < 16; ++c) out += ".f" + std::to_string(c) + "{color:" + kPalette[c] + "}\n";
  for (int c = 0; c < 8; ++c) out += ".b" + std::to_string(c) + "{background:" + kPalette[c] + "}\n";
  out += "</style>\n</head>\n<body>\n";

  for (const int n : items) {
    out += "<pre class=\"screen\" id=\"item-" + std::to_string(n) + "\">";
    for (const ScreenRow& row : BulletinScreen(table.Item(n), config)) {
      size_t x = 0;
      while (x < row.size()) {
        size_t end = x;
        while (end < row.size() && row[end].fg == row[x].fg && row[end].bg == row[x].bg) ++end;
        out += "<span class=\"f" + std::to_string(row[x].fg) + " b" + std::to_string(row[x].bg) + "\">";
        for (size_t k = x; k < end; ++k) Escape(out, row[k].ch);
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
