// vsnews-calls.dat: the day of each caller's last call, kept by the door in
// the board folder, since no drop file's date can be trusted. One text line a
// caller, in the order of the callers:
//
//   # vsnews door: the day of each caller's last call
//   2025-03-25 n:42                the caller of record number 42
//   2025-03-24 u:Joe%20Caller      a caller known by name only
//
// A name is kept byte for byte: every byte outside the printable ASCII
// letters, and % itself, as %XX. Lines beginning with # and blank lines are
// comments.
//
// Nodes of one board run doors at once, as the users of the board's group.
// The file is replaced whole by the durable writer, under an flock of the file
// that stands at the name (taken again should another writer have replaced it
// meanwhile), so two calls recorded at once both stay; it is made readable and
// writable by the group of the board's folder, which every later rewrite keeps.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/clock.h"
#include "scripting/drop_file.h"

namespace scripting {

inline constexpr std::string_view kCallsFileName = "vsnews-calls.dat";

// "n:42" or "u:Joe%20Caller".
std::string CallerKey(const Caller& caller);

using LastCalls = std::map<std::string, platform::Date>;

// The file read; none when missing. A message naming the file (and the line)
// when it cannot be read or is no calls file.
std::variant<LastCalls, std::string> ReadLastCalls(std::string_view fileName = kCallsFileName);

// What the caller's last call becomes after a call that showed some of the
// items it picked: today when every one was shown; else the earliest day of
// those not shown (never later than today), so that the next call shows them;
// nothing to record when one of them has no date (a first call shows the
// undated items, which a day cannot pick again).
std::optional<platform::Date> LastCallAfter(const std::vector<std::optional<platform::Date>>& notShown,
                                            const platform::Date& today);

// The call of `key` recorded as on `day` (or left later, should the file hold
// a later day for it already); waits up to `seconds` for a writer that holds
// the file. Empty when recorded, else why not.
std::string RecordCall(const std::string& key, const platform::Date& day, double seconds = 30,
                       std::string_view fileName = kCallsFileName);

}  // namespace scripting
