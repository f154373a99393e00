// Text between scripts and the news table: scripts speak UTF-8, the table keeps
// code page 437. A character that code page 437 cannot hold, or one that would
// land in a bulletin as a board or terminal code, is refused with its line and
// column, so a script learns exactly what to mend.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace scripting {

// One line of UTF-8 as code page 437 bytes. `where` names the line in an error
// ("line 3", "--header"); the error names the column as well. allowControl lets
// through the glyphs of codes 0 to 30 (☺, ♥, ←, ...): an import brings back
// what an export wrote, whereas typed text never carries them (the editor
// cannot type them either, and a bulletin would carry them as board codes).
struct Cp437Line {
  std::string bytes;
  std::string error;  // empty when the line converted
};
Cp437Line Utf8ToCp437Line(std::string_view utf8, std::string_view where, bool allowControl);

// Code page 437 bytes as UTF-8, each byte its glyph; code 0 as U+0000 when
// keepNul (an export must bring it back), else as a space, as the screen shows it.
std::string Cp437ToUtf8Text(std::string_view cp437, bool keepNul);

// An item's text as a script gives it.
struct ItemTextInput {
  std::optional<std::string> header;  // in code page 437; unset when not given
  std::vector<std::string> lines;     // in code page 437, at most 18 of at most 76
  std::vector<std::string> errors;
};
// Splits the UTF-8 text into lines (LF or CR LF). With headerFromText the first
// line is the header; trailing blank lines are dropped; with wrap, lines longer
// than 76 characters are wrapped at spaces. Every fault found is named.
ItemTextInput ParseItemText(std::string_view utf8, bool headerFromText, bool wrap);

// Wraps one line (code page 437) to lines of at most `width` characters,
// breaking at spaces and cutting only a word longer than a line.
std::vector<std::string> WrapLine(std::string_view line, size_t width);

}  // namespace scripting
