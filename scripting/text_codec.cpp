/*
 * Carries item text between UTF-8 and code page 437 and breaks up lines that are too long.
 * ParseItemText splits a whole text, sends each line through Utf8ToCp437Line, and only then
 * measures and wraps, so widths count code page 437 bytes, one to a character, and not UTF-8
 * bytes. Faults come back as text beside the result, so a caller has to look at them before it
 * uses the lines. Cp437ToUtf8Text is the way back; it reads a glyph table that is built on the
 * first call and not changed afterwards.
 */
#include "scripting/text_codec.h"

#include <cstdio>

#include "common/item_store.h"
#include "platform/console/cp437.h"
#include "platform/utf8.h"

namespace scripting {
namespace {

// The message in ParseItemText spells this limit out as 70, so the two change together.
constexpr size_t kHeaderWidth = 70;

std::string CodePoint(char32_t c) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "U+%04X", static_cast<unsigned>(c));
  return buf;
}

bool IsBlank(std::string_view s) { return common::IsBlankLine(s); }

}  // namespace

// Stops at the first character it refuses; `bytes` then holds only what came before it, so `error`
// is to be read first.
Cp437Line Utf8ToCp437Line(std::string_view utf8, std::string_view where, ControlCodes controls) {
  Cp437Line out;
  size_t i = 0;
  size_t column = 0;
  while (i < utf8.size()) {
    // Columns count characters, not bytes: in "é" followed by a tab, the tab is column 2 although
    // it is the third byte.
    ++column;
    const platform::Utf8Char ch = platform::DecodeUtf8(utf8, i);
    // The position is spelt out only for a character that is refused.
    const auto at = [&] { return std::string(where) + ", column " + std::to_string(column) + ": "; };
    // A length of 0 would leave i where it is, so without this return the loop would not end.
    if (ch.length == 0) {
      out.error = at() + "not valid UTF-8";
      return out;
    }
    i += ch.length;
    const char32_t c = ch.code;
    if (c == '\t') {
      out.error = at() + "a tab (U+0009); an item holds no tabs, use spaces";
      return out;
    }
    if (c < 0x20 || c == 0x7F) {
      if (!(controls == ControlCodes::Allowed && c == 0)) {
        out.error = at() + "the control character " + CodePoint(c) + " cannot be stored";
        return out;
      }
    }
    const std::optional<uint8_t> code = platform::UnicodeToCp437(c);
    if (!code) {
      std::string glyph;
      platform::AppendUtf8(glyph, c);
      out.error = at() + "\"" + glyph + "\" (" + CodePoint(c) + ") is not a character of code page 437";
      return out;
    }
    // ☺ gets past the test on c, as U+263A lies far above 0x20, and is caught here by its code 1.
    // Code 31 passes.
    if (*code < 31 && controls == ControlCodes::Refused) {
      std::string glyph;
      platform::AppendUtf8(glyph, c);
      out.error = at() + "\"" + glyph + "\" (" + CodePoint(c) + ") stands for code " + std::to_string(*code) +
                  " of code page 437, a control code that a board or terminal would act on";
      return out;
    }
    out.bytes += static_cast<char>(*code);
  }
  return out;
}

namespace {

// The UTF-8 bytes of each code page 437 glyph (at most three), made once.
struct Utf8Glyphs {
  struct Glyph {
    char bytes[3];
    uint8_t size;
  };
  Glyph of[256];
  Utf8Glyphs() {
    for (int code = 0; code < 256; ++code) {
      std::string utf8;
      platform::AppendUtf8(utf8, platform::Cp437ToUnicode(static_cast<uint8_t>(code)));
      Glyph& g = of[code];
      g.size = static_cast<uint8_t>(utf8.copy(g.bytes, sizeof g.bytes));
    }
  }
};

const Utf8Glyphs& Glyphs() {
  static const Utf8Glyphs glyphs;
  return glyphs;
}

}  // namespace

std::string Cp437ToUtf8Text(std::string_view cp437, Nul nul) {
  const Utf8Glyphs& glyphs = Glyphs();
  // Written in place at the largest size, then cut to what was written.
  std::string out(cp437.size() * 3, '\0');
  char* p = out.data();
  for (const char ch : cp437) {
    const auto code = static_cast<uint8_t>(ch);
    if (code == 0) {
      *p++ = nul == Nul::Kept ? '\0' : ' ';
      continue;
    }
    const Utf8Glyphs::Glyph& g = glyphs.of[code];
    // Three bytes are copied whatever the glyph's size; the next glyph overwrites the surplus, and
    // the final cut drops the last of it. The write stays inside the buffer because each character
    // before it moved p by at most three.
    p[0] = g.bytes[0];
    p[1] = g.bytes[1];
    p[2] = g.bytes[2];
    p += g.size;
  }
  out.resize(static_cast<size_t>(p - out.data()));
  return out;
}

// The width must be at least 1, as a hard cut of 0 characters would never shorten `rest`. An empty
// line comes back as one empty line.
std::vector<std::string> WrapLine(std::string_view line, size_t width) {
  std::vector<std::string> out;
  std::string rest(line);
  while (rest.size() > width) {
    // The search starts at index `width`, one past the last character that fits, so a word that
    // ends right there stays whole: "hello brave world" at width 11 breaks at index 11 into "hello
    // brave" and "world".
    size_t cut = rest.rfind(' ', width);
    // A break needs text before it (leading spaces are the line's indent).
    if (cut != std::string::npos && rest.find_first_not_of(' ') >= cut) cut = std::string::npos;
    std::string piece;
    if (cut == std::string::npos) {
      piece = rest.substr(0, width);
      rest.erase(0, width);
    } else {
      piece = rest.substr(0, cut);
      // The blanks at the break are dropped, so the next piece starts with a word; if only blanks
      // are left, `rest` becomes empty and adds no line.
      const size_t next = rest.find_first_not_of(' ', cut);
      rest.erase(0, next == std::string::npos ? rest.size() : next);
    }
    while (!piece.empty() && piece.back() == ' ') piece.pop_back();
    out.push_back(piece);
  }
  if (!rest.empty() || out.empty()) out.push_back(rest);
  return out;
}

ItemTextInput ParseItemText(std::string_view utf8, HeaderIn header, LongLines longLines) {
  ItemTextInput result;
  std::vector<std::string_view> raw;
  size_t start = 0;
  // A final line end opens no further line, and an empty text gives no lines, which leaves the
  // header unset.
  while (start < utf8.size()) {
    size_t end = utf8.find('\n', start);
    if (end == std::string_view::npos) end = utf8.size();
    std::string_view line = utf8.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    raw.push_back(line);
    start = end + 1;
  }

  struct Numbered {
    std::string text;
    size_t lineNo;
  };
  std::vector<Numbered> text;
  for (size_t k = 0; k < raw.size(); ++k) {
    const size_t lineNo = k + 1;
    const Cp437Line line = Utf8ToCp437Line(raw[k], "line " + std::to_string(lineNo), ControlCodes::Refused);
    // A refused line is left out but the loop goes on, so one run can name faults in several
    // lines.
    if (!line.error.empty()) {
      result.errors.push_back(line.error);
      continue;
    }
    if (header == HeaderIn::FirstLine && k == 0) {
      if (line.bytes.size() > kHeaderWidth) {
        result.errors.push_back("line 1: the header is " + std::to_string(line.bytes.size()) +
                                " characters long; a header holds at most 70");
      }
      result.header = line.bytes;
      continue;
    }
    if (longLines == LongLines::Refused && line.bytes.size() > common::kLineWidth) {
      result.errors.push_back("line " + std::to_string(lineNo) + ": " + std::to_string(line.bytes.size()) +
                              " characters; a text line holds at most 76 (--wrap wraps the words)");
    }
    text.push_back({line.bytes, lineNo});
  }
  while (!text.empty() && IsBlank(text.back().text)) text.pop_back();

  bool tooMany = false;
  for (const Numbered& line : text) {
    if (line.text.size() <= common::kLineWidth) {
      result.lines.push_back(line.text);
    } else if (longLines == LongLines::Wrapped) {
      for (std::string& piece : WrapLine(line.text, common::kLineWidth)) result.lines.push_back(std::move(piece));
    } else {
      result.lines.push_back(line.text);  // too long: named above
    }
    // Reported once, against the source line that passes the limit: with 17 lines stored, a line
    // wrapped in two makes 19. Later lines are still added, so `lines` keeps to 18 only when
    // `errors` is empty.
    if (!tooMany && result.lines.size() > common::NewsItem::kLineCount) {
      tooMany = true;
      result.errors.push_back("line " + std::to_string(line.lineNo) +
                              ": the text goes beyond the 18 lines that an item holds" +
                              (longLines == LongLines::Wrapped ? std::string(" (after wrapping)") : std::string()));
    }
  }
  return result;
}

}  // namespace scripting
