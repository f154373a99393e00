// Bytes from outside (a file name, a JSON key, a typed value) shown in a message
// of ours. Such bytes may hold terminal controls: an ESC ] 52 sequence writes
// the operator's clipboard, ESC ] 0 sets the window title, a bidi override
// turns the rest of the line around. Every message that repeats outside bytes
// passes them through here first, so what reaches the terminal is only text.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// `text` with every character that is not printable written as an escape:
// C0 controls, DEL and C1 controls sent as raw bytes as "\xNN", C1 controls
// sent as UTF-8 (U+0080 to U+009F) and the bidi controls (U+202A to U+202E,
// U+2066 to U+2069) as "\uNNNN", a byte that is not part of a UTF-8 character
// as "\xNN", and a backslash as "\\" so that an escape in the text cannot pass
// for one of ours. Everything else, UTF-8 included, stays as it is.
std::string SafeText(std::string_view text);

}  // namespace platform
