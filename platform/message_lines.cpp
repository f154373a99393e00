#include "platform/message_lines.h"

#include <algorithm>

namespace platform {
namespace {

size_t Columns(std::string_view text) {
  size_t n = 0;
  for (const char c : text) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return n;
}

// The bytes of the first `columns` characters of the text.
size_t BytesOf(std::string_view text, size_t columns) {
  size_t at = 0;
  for (size_t n = 0; at < text.size(); ++at) {
    if ((static_cast<unsigned char>(text[at]) & 0xC0) != 0x80 && n++ == columns) break;
  }
  return at;
}

// Where a line of the text that is too long for `fits` bytes is best broken:
// at the blank after the last "; ", ": " or ", " (or before the last "(")
// in its second half, so that a clause stays whole; else at its last blank;
// npos when it has none.
size_t BreakAt(std::string_view text, size_t fits) {
  size_t clause = std::string_view::npos;
  for (size_t at = 1; at <= fits && at < text.size(); ++at) {
    if (text[at] != ' ') continue;
    const char before = text[at - 1];
    if (before == ';' || before == ':' || before == ',' || (at + 1 < text.size() && text[at + 1] == '(')) clause = at;
  }
  if (clause != std::string_view::npos && clause >= fits / 2) return clause;
  return text.rfind(' ', fits);
}

// One line of the text, in lines of at most `room` columns after the prefix:
// each broken at a blank that fits (BreakAt), or where the room ends when no
// blank does. Blanks inside a line stay as they are (a quoted text keeps its
// spacing); those at a break go.
void WrapParagraph(std::string_view prefix, std::string_view text, size_t room, std::vector<std::string>& lines) {
  while (Columns(text) > room) {
    const size_t fits = BytesOf(text, room);  // the bytes of `room` columns
    size_t cut = BreakAt(text, fits);
    size_t next = cut;
    if (cut == std::string_view::npos || text.find_first_not_of(' ') >= cut) {
      cut = next = fits;  // no blank to break at: the word is cut
    }
    std::string_view line = text.substr(0, cut);
    while (!line.empty() && line.back() == ' ') line.remove_suffix(1);
    lines.push_back(std::string(prefix) + std::string(line));
    text.remove_prefix(next);
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  }
  lines.push_back(std::string(prefix) + std::string(text));
}

}  // namespace

std::vector<std::string> MessageLines(std::string_view prefix, std::string_view text, size_t columns) {
  // A prefix that leaves no room (the programs' names never do) still has a
  // character a line after it.
  const size_t room = columns > Columns(prefix) ? columns - Columns(prefix) : 1;
  std::vector<std::string> lines;
  size_t at = 0;
  for (;;) {
    const size_t end = std::min(text.find('\n', at), text.size());
    std::vector<std::string> paragraph;
    WrapParagraph(prefix, text.substr(at, end - at), room, paragraph);
    lines.insert(lines.end(), paragraph.begin(), paragraph.end());
    if (end >= text.size()) break;
    at = end + 1;
  }
  return lines;
}

std::string MessageText(std::string_view prefix, std::string_view text, std::string_view tail, size_t columns) {
  std::vector<std::string> lines = MessageLines(prefix, text, columns);
  if (!tail.empty()) {
    if (Columns(lines.back()) + Columns(tail) <= columns) {
      lines.back() += tail;
    } else {
      while (!tail.empty() && tail.front() == ' ') tail.remove_prefix(1);
      lines.push_back(std::string(prefix) + std::string(tail));
    }
  }
  std::string out;
  for (const std::string& line : lines) out += line + "\n";
  return out;
}

}  // namespace platform
