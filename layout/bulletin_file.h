// The bytes of the three bulletin files, ANSI, AVATAR and ASCII, as the board
// shows them to its callers: the one place that makes them, for `vs6 /W`, the
// editor's write and printout, and vsnews.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "common/colour_codes.h"
#include "common/config_file.h"
#include "common/news_file.h"
#include "platform/byte_sink.h"

namespace layout {

// Board codes that stand alone in a bulletin file.
inline constexpr char kItemEnd = '\x01';      // the caller presses Return
inline constexpr char kEzycomEnd = '\x04';    // More prompt back on
inline constexpr char kEzycomStart = '\x05';  // More prompt off

enum class BulletinKind : uint8_t { Ansi, Avatar, Ascii };

// What ends each item's page, in a row of its own after the prompt: the code
// at which the board stops and waits for the caller (the byte 01h on the DOS
// boards, the board's own pause code on others, nothing on a board that has
// none), then a line end. A door waits for the caller itself: it writes
// neither, so the cursor waits under the prompt.
struct PageEnd {
  std::string_view marker;
  bool lineEnd = true;
};
inline constexpr PageEnd kDosPageEnd{std::string_view(&kItemEnd, 1)};
inline constexpr PageEnd kDoorPageEnd{std::string_view(), false};
// The printout: the row stays, empty.
inline constexpr PageEnd kPrintedPageEnd{std::string_view()};

// One bulletin file whole: the Ezycom start, one page per item in the order
// given (item numbers 1 to ItemCount of the table) and the ending. An ANSI
// file first sets the terminal's attributes back to normal, since the board
// may have left it in reverse or underline. The ANSI emitter's bright and
// blink state carries over from one file to the next in a run, so it is the
// caller's: a fresh AnsiState for a fresh run. Throws what the sink throws
// (platform::IoError for a file).
void WriteBulletin(platform::ByteSink& out, BulletinKind kind, const common::NewsTable& table,
                   std::span<const int> items, const common::ConfigRecord& config, common::AnsiState& ansi,
                   PageEnd end = kDosPageEnd);
// Every item of the table, 1 to ItemCount.
void WriteBulletin(platform::ByteSink& out, BulletinKind kind, const common::NewsTable& table,
                   const common::ConfigRecord& config, common::AnsiState& ansi, PageEnd end = kDosPageEnd);
// The same bytes in a string.
std::string BulletinBytes(BulletinKind kind, const common::NewsTable& table, std::span<const int> items,
                          const common::ConfigRecord& config, common::AnsiState& ansi, PageEnd end = kDosPageEnd);

// One page of each kind, and each kind's ending, for callers that write items
// one at a time. A caller of WriteAnsiItem starts its output with
// common::AnsiReset, as WriteBulletin does.
void WriteAnsiItem(platform::ByteSink& out, common::AnsiState& ansi, const common::NewsItem& item,
                   const common::ConfigRecord& config, PageEnd end = kDosPageEnd);
void WriteAnsiEnding(platform::ByteSink& out, common::AnsiState& ansi, const common::ConfigRecord& config);
void WriteAvatarItem(platform::ByteSink& out, const common::NewsItem& item, const common::ConfigRecord& config,
                     PageEnd end = kDosPageEnd);
void WriteAvatarEnding(platform::ByteSink& out, const common::ConfigRecord& config);
void WriteAsciiItem(platform::ByteSink& out, const common::NewsItem& item, const common::ConfigRecord& config,
                    PageEnd end = kDosPageEnd);
void WriteAsciiEnding(platform::ByteSink& out, const common::ConfigRecord& config);
// 05h and a line end under the Ezycom option, else nothing.
void WriteEzycomStart(platform::ByteSink& out, const common::ConfigRecord& config);

}  // namespace layout
