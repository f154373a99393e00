// The /Dxx job: every record whose date lies more than xx days before today
// is removed from the history file.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/clock.h"

namespace history {

// Older than the limit: an age equal to it keeps the record, and so does a
// negative age (a record dated after today).
inline bool IsTooOld(int64_t age, int32_t purgeLimit) { return age > purgeLimit; }

// The date of a stored record (HistoryEntry::kSize bytes), from its first
// three words, without decoding the rest: the purge looks at nothing else.
platform::Date RecordDate(const uint8_t* record);

// The whole job, with the history file locked against the editor's appends
// from start to end (a history this run may only read is looked at unlocked,
// and fails the job only when something must be purged). Scratch files that a
// killed purge left are removed first. The first pass shows the age of every record and counts
// the old ones; when there are any, PurgeMarked rebuilds the file without
// them. Throws platform::IoError.
void MarkOldEntries(int32_t purgeLimit, std::string_view historyName);

// The second pass: shows "Size : " and the number of whole records, writes
// every record that is not too old to the scratch file (a hidden file of the
// durable writer's own beside the history) in file order, byte for byte, and
// puts the scratch file in the history file's place. A partial
// record at the end is dropped. `today` is the date the first pass used, so
// both passes decide alike. Throws platform::IoError.
void PurgeMarked(int32_t purgeLimit, const platform::Date& today, std::string_view historyName);

}  // namespace history
