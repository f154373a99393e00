#include "tools/screens/bulletin_pages.h"

#include <cctype>

namespace screens {
namespace {

constexpr int kColumns = 80;
constexpr int kRows = 25;
constexpr char kEsc = '\x1B';
constexpr char kWaitForReturn = '\x01';
constexpr char kMoreOn = '\x04';
constexpr char kMoreOff = '\x05';

// Follows the cursor through one page and writes it out for ansilove.
class PageWriter {
 public:
  void Take(std::string_view bytes) {
    for (size_t i = 0; i < bytes.size(); ++i) {
      const char c = bytes[i];
      if (c == kEsc && i + 1 < bytes.size() && bytes[i + 1] == '[') {
        size_t end = i + 2;
        while (end < bytes.size() && !std::isalpha(static_cast<unsigned char>(bytes[end]))) ++end;
        if (end == bytes.size()) break;
        Sequence(bytes.substr(i, end - i + 1));
        i = end;
      } else if (c == '\r') {
        out_ += c;
        column_ = 1;
      } else if (c == '\n') {
        out_ += c;
        ++row_;
      } else if (c == kMoreOn || c == kMoreOff || c == kWaitForReturn) {
        // board codes: never shown
      } else {
        out_ += c;
        if (c != ' ') visible_ = true;
        if (++column_ > kColumns) {
          column_ = 1;
          ++row_;
        }
      }
    }
  }

  // The page, or nothing when it shows no text (the bulletin's last codes).
  std::string Finish() {
    if (!visible_) return {};
    out_ += "\x1B[0m";
    if (column_ != 1) out_ += "\r\n", ++row_, column_ = 1;
    while (row_ < kRows) out_ += "\r\n", ++row_;
    out_ += ' ';  // so that row 25 is part of the picture
    return out_;
  }

 private:
  void Sequence(std::string_view seq) {
    const char final = seq.back();
    if (final == 'K') {
      // Blanks to the right edge; ansilove wraps after column 80 at once, so the
      // cursor goes back to where the terminal keeps it.
      out_ += "\x1B[s";
      out_.append(static_cast<size_t>(kColumns - column_ + 1), ' ');
      out_ += "\x1B[u";
      return;
    }
    out_ += seq;
    if (final == 'J') column_ = 1, row_ = 1;
  }

  std::string out_;
  int column_ = 1, row_ = 1;
  bool visible_ = false;
};

}  // namespace

std::vector<std::string> CallerPages(std::string_view bulletin) {
  std::vector<std::string> pages;
  while (!bulletin.empty()) {
    const size_t end = bulletin.find(kWaitForReturn);
    std::string_view page = bulletin.substr(0, end);
    bulletin = end == std::string_view::npos ? std::string_view{} : bulletin.substr(end + 1);
    // The line end behind a board code comes after the caller's Return; the
    // next page's clear screen makes it nothing the caller sees.
    while (!page.empty() && (page.front() == '\r' || page.front() == '\n' || page.front() == kMoreOff)) {
      page.remove_prefix(1);
    }
    PageWriter writer;
    writer.Take(page);
    if (std::string out = writer.Finish(); !out.empty()) pages.push_back(std::move(out));
  }
  return pages;
}

}  // namespace screens
