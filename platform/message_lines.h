// The programs' own messages in lines that fit an 80-column terminal (and a
// cron mail read on one): each line starts with the program's name, so that
// every line of a message says where it came from.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

inline constexpr size_t kMessageColumns = 80;

// `text` after `prefix` ("vs6: "), as lines of at most `columns` columns: a
// line end in the text starts a new line, and a line too long for the room is
// broken at its blanks; a word longer than a whole line (a name from outside)
// is broken where the line ends. Columns are counted in UTF-8 characters.
std::vector<std::string> MessageLines(std::string_view prefix, std::string_view text, size_t columns = kMessageColumns);

// The same lines joined, each ended by a line end. A `tail` (" (see vsnews
// --help)") is never broken: it ends the last line where it fits there, or
// stands on a line of its own.
std::string MessageText(std::string_view prefix, std::string_view text, std::string_view tail = {},
                        size_t columns = kMessageColumns);

}  // namespace platform
