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
// ("line 3", "--header"); the error names the column as well. The glyphs of
// codes 0 to 30 (☺, ♥, ←, ...) stand for those codes, which typed text never
// carries (the editor cannot type them either, and a bulletin would carry them
// as board codes): they are refused, or let through where an import brings
// back what an export wrote.
enum class ControlCodes { Refused, Allowed };
struct Cp437Line {
  std::string bytes;
  std::string error;  // empty when the line converted
};
Cp437Line Utf8ToCp437Line(std::string_view utf8, std::string_view where, ControlCodes controls);

// Code page 437 bytes as UTF-8, each byte its glyph; code 0 as a space, as the
// screen shows it, or kept as U+0000 (an export must bring it back).
enum class Nul { AsSpace, Kept };
std::string Cp437ToUtf8Text(std::string_view cp437, Nul nul);

// An item's text as a script gives it.
struct ItemTextInput {
  std::optional<std::string> header;  // in code page 437; unset when not given
  std::vector<std::string> lines;     // in code page 437, at most 18 of at most 76
  std::vector<std::string> errors;
};
// Splits the UTF-8 text into lines (LF or CR LF). The header is the first line
// (FirstLine) or given apart (Apart, and every line is text); trailing blank
// lines are dropped; lines longer than 76 characters are refused, or wrapped at
// spaces. Every fault found is named.
enum class HeaderIn { FirstLine, Apart };
enum class LongLines { Refused, Wrapped };
ItemTextInput ParseItemText(std::string_view utf8, HeaderIn header, LongLines longLines);

// Wraps one line (code page 437) to lines of at most `width` characters,
// breaking at spaces and cutting only a word longer than a line.
std::vector<std::string> WrapLine(std::string_view line, size_t width);

}  // namespace scripting
