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
#include "platform/files.h"

namespace layout {

// Board codes that stand alone in a bulletin file.
inline constexpr char kItemEnd = '\x01';      // the caller presses Return
inline constexpr char kEzycomEnd = '\x04';    // More prompt back on
inline constexpr char kEzycomStart = '\x05';  // More prompt off

enum class BulletinKind : uint8_t { Ansi, Avatar, Ascii };

// One bulletin file whole: the Ezycom start, one page per item in the order
// given (item numbers 1 to ItemCount of the table) and the ending. The ANSI
// emitter's bright and blink state carries over from one file to the next in
// a run, so it is the caller's: a fresh AnsiState for a fresh run. Throws
// what the sink throws (platform::IoError for a file).
void WriteBulletin(platform::ByteSink& out, BulletinKind kind, const common::NewsTable& table,
                   std::span<const int> items, const common::ConfigRecord& config, common::AnsiState& ansi);
// Every item of the table, 1 to ItemCount.
void WriteBulletin(platform::ByteSink& out, BulletinKind kind, const common::NewsTable& table,
                   const common::ConfigRecord& config, common::AnsiState& ansi);
// The same bytes in a string.
std::string BulletinBytes(BulletinKind kind, const common::NewsTable& table, std::span<const int> items,
                          const common::ConfigRecord& config, common::AnsiState& ansi);

// One page of each kind, and each kind's ending, for callers that write items
// one at a time.
void WriteAnsiItem(platform::ByteSink& out, common::AnsiState& ansi, const common::NewsItem& item,
                   const common::ConfigRecord& config);
void WriteAnsiEnding(platform::ByteSink& out, common::AnsiState& ansi, const common::ConfigRecord& config);
void WriteAvatarItem(platform::ByteSink& out, const common::NewsItem& item, const common::ConfigRecord& config);
void WriteAvatarEnding(platform::ByteSink& out, const common::ConfigRecord& config);
// withItemEnd false leaves out the item-end byte (its row stays, empty): the
// printed form of an item.
void WriteAsciiItem(platform::ByteSink& out, const common::NewsItem& item, const common::ConfigRecord& config,
                    bool withItemEnd = true);
void WriteAsciiEnding(platform::ByteSink& out, const common::ConfigRecord& config);
// 05h and a line end under the Ezycom option, else nothing.
void WriteEzycomStart(platform::ByteSink& out, const common::ConfigRecord& config);

}  // namespace layout
