// The three bulletin layouts, one news item at a time, written into any byte
// sink: the bulletin writer puts them into the bulletin files, the printout uses
// the plain one.
#pragma once

#include <string_view>

#include "common/colour_codes.h"
#include "common/config_file.h"
#include "common/news_file.h"
#include "platform/files.h"

namespace editor {

// The first row of every bulletin page.
inline constexpr std::string_view kCreditText = "Vestamar 6.22 news bulletin";

// Board codes that stand alone in a bulletin file.
inline constexpr char kItemEnd = '\x01';      // the caller presses Return
inline constexpr char kEzycomEnd = '\x04';    // More prompt back on
inline constexpr char kEzycomStart = '\x05';  // More prompt off

// The number of the last text line to write: the last non-blank one, or 1 when
// every line is blank.
int LastTextLine(const common::NewsItem& item);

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

}  // namespace editor
