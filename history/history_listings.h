// The /W job: the history as three listing files that a board shows, one line
// per record in file order, with ANSI codes, with AVATAR codes and plain.
#pragma once

#include <string_view>

#include "common/colour_codes.h"
#include "platform/byte_sink.h"

namespace history {

enum class ListingKind { Ansi, Avatar, Ascii };

constexpr std::string_view kAnsiListingName = "NEWSHIS.ANS";
constexpr std::string_view kAvatarListingName = "NEWSHIS.AVT";
constexpr std::string_view kAsciiListingName = "NEWSHIS.ASC";

// One listing of the named history file into out: the three head rows, then
// the history is opened afresh and every whole record becomes a row, then the
// ending. The ANSI state carries on from call to call, as it does for the run.
// Throws platform::IoError.
void WriteListing(platform::ByteSink& out, ListingKind kind, common::AnsiState& ansi, std::string_view historyName);

// NEWSHIS.ANS, NEWSHIS.AVT and NEWSHIS.ASC in that order, each replacing its
// old file whole once all three are complete; the three are made side by side
// from one pass over the history. Throws platform::IoError.
void WriteHistoryListings(common::AnsiState& ansi, std::string_view historyName);

}  // namespace history
