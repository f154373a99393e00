#include "history/history_purge.h"

#include <optional>
#include <string>

#include "common/history_file.h"
#include "common/pstring.h"
#include "history/age_lines.h"
#include "history/day_number.h"
#include "platform/console/console.h"

#include "platform/atomic_file.h"
#include "platform/dos_errors.h"
#include "platform/record_reader.h"
namespace history {
namespace {

constexpr size_t kScratchBuffer = 1 << 20;

// Today's day number is worked out once, not once per record.
class AgeRule {
 public:
  explicit AgeRule(const platform::Date& today) : today_(DayNumber(today.month, today.day, today.year)) {}
  int64_t AgeOf(const uint8_t* record) const {
    const platform::Date date = RecordDate(record);
    return today_ - DayNumber(date.month, date.day, date.year);
  }

 private:
  int64_t today_;
};

}  // namespace

platform::Date RecordDate(const uint8_t* record) {
  return platform::Date{common::GetU16(record), common::GetU16(record + 2), common::GetU16(record + 4)};
}

void MarkOldEntries(int32_t purgeLimit, std::string_view historyName) {
  // The lock needs the history opened for writing. A run that may only read it
  // (a read-only mount, a user without write access) still shows the ages and,
  // when nothing is old enough, changes nothing and ends normally; only a purge
  // that is needed fails, with the lock's error.
  std::optional<common::HistoryLock> lock;
  std::optional<platform::IoError> lockError;
  try {
    lock.emplace(historyName);
    // A purge that was killed left its new history unfinished beside the old
    // one; under the lock no other purge is writing one now.
    platform::RemoveLeftTemporaries(historyName);
  } catch (const platform::IoError& error) {
    lockError = error;
  }
  const platform::Date today = platform::Today();
  const AgeRule rule(today);
  uint64_t oldCount = 0;
  {
    platform::RecordReader history(historyName, common::HistoryEntry::kSize, common::kHistoryReadBlock);
    AgeLines lines(history.RecordCount());
    while (const uint8_t* record = history.Next()) {
      const int64_t age = rule.AgeOf(record);
      lines.Show(age);
      if (IsTooOld(age, purgeLimit)) ++oldCount;
    }
  }
  if (oldCount == 0) return;
  if (lockError) throw *lockError;
  PurgeMarked(purgeLimit, today, historyName);
}

void PurgeMarked(int32_t purgeLimit, const platform::Date& today, std::string_view historyName) {
  platform::RecordReader history(historyName, common::HistoryEntry::kSize, common::kHistoryReadBlock);
  platform::Con().TextColor(7);
  platform::Con().Write("Size : ");
  platform::Con().Write(std::to_string(history.RecordCount()));
  platform::Con().WriteLn();

  const AgeRule rule(today);
  // The scratch file is the durable writer's own hidden file beside the
  // history, never a name that an operator's file could have (temp.dat): it
  // is made with O_EXCL and becomes the history by a rename once complete.
  // The history is locked for writing, so a mark without write permission
  // does not stop its rebuild.
  platform::AtomicFile kept(historyName, platform::AtomicFile::ReadOnly::Replace, kScratchBuffer);
  while (const uint8_t* record = history.Next()) {
    if (!IsTooOld(rule.AgeOf(record), purgeLimit))
      kept.Put(std::string_view(reinterpret_cast<const char*>(record), common::HistoryEntry::kSize));
  }
  platform::TellNotice(kept.Commit());
}

}  // namespace history
