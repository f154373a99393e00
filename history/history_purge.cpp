#include "history/history_purge.h"

#include <optional>
#include <string>

#include "common/history_file.h"
#include "common/pstring.h"
#include "history/age_lines.h"
#include "history/day_number.h"
#include "history/record_stream.h"
#include "history/scratch_file.h"
#include "platform/console.h"
#include "platform/files.h"

namespace history {
namespace {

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

void MarkOldEntries(int32_t purgeLimit, std::string_view historyName, std::string_view scratchName) {
  // The lock needs the history opened for writing. A run that may only read it
  // (a read-only mount, a user without write access) still shows the ages and,
  // when nothing is old enough, changes nothing and ends normally; only a purge
  // that is needed fails, with the lock's error.
  std::optional<common::HistoryLock> lock;
  std::optional<platform::IoError> lockError;
  try {
    lock.emplace(historyName);
  } catch (const platform::IoError& error) {
    lockError = error;
  }
  const platform::Date today = platform::Today();
  const AgeRule rule(today);
  uint64_t oldCount = 0;
  {
    RecordStream history(historyName, common::HistoryEntry::kSize);
    AgeLines lines(history.RecordCount());
    while (const uint8_t* record = history.Next()) {
      const int64_t age = rule.AgeOf(record);
      lines.Show(age);
      if (IsTooOld(age, purgeLimit)) ++oldCount;
    }
  }
  if (oldCount == 0) return;
  if (lockError) throw *lockError;
  PurgeMarked(purgeLimit, today, historyName, scratchName);
}

void PurgeMarked(int32_t purgeLimit, const platform::Date& today, std::string_view historyName,
                 std::string_view scratchName) {
  RecordStream history(historyName, common::HistoryEntry::kSize);
  platform::Con().TextColor(7);
  platform::Con().Write("Size : ");
  platform::Con().Write(std::to_string(history.RecordCount()));
  platform::Con().WriteLn();

  const AgeRule rule(today);
  ScratchFile kept(scratchName);
  while (const uint8_t* record = history.Next()) {
    if (!IsTooOld(rule.AgeOf(record), purgeLimit))
      kept.Put(std::string_view(reinterpret_cast<const char*>(record), common::HistoryEntry::kSize));
  }
  kept.ReplaceFile(historyName);
}

}  // namespace history
