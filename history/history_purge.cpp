#include "history/history_purge.h"

#include <string>

#include "common/history_file.h"
#include "history/age_lines.h"
#include "history/day_number.h"
#include "history/scratch_file.h"
#include "platform/console.h"
#include "platform/files.h"

namespace history {
namespace {

int64_t AgeOf(const platform::Date& today, const uint8_t* record) {
  const common::HistoryEntry entry = common::HistoryEntry::Decode(record);
  return AgeInDays(today, entry.Day, entry.Month, entry.Year);
}

}  // namespace

void MarkOldEntries(int32_t purgeLimit, std::string_view historyName, std::string_view scratchName) {
  const common::HistoryLock lock(historyName);
  const platform::Date today = platform::Today();
  uint64_t oldCount = 0;
  {
    platform::RecordReader history(historyName, common::HistoryEntry::kSize);
    AgeLines lines(history.RecordCount());
    common::HistoryEntry::Bytes record;
    while (history.Next(record.data())) {
      const int64_t age = AgeOf(today, record.data());
      lines.Show(age);
      if (IsTooOld(age, purgeLimit)) ++oldCount;
    }
  }
  if (oldCount > 0) PurgeMarked(purgeLimit, today, historyName, scratchName);
}

void PurgeMarked(int32_t purgeLimit, const platform::Date& today, std::string_view historyName,
                 std::string_view scratchName) {
  platform::RecordReader history(historyName, common::HistoryEntry::kSize);
  platform::Con().TextColor(7);
  platform::Con().Write("Size : ");
  platform::Con().Write(std::to_string(history.RecordCount()));
  platform::Con().WriteLn();

  ScratchFile kept(scratchName);
  common::HistoryEntry::Bytes record;
  while (history.Next(record.data())) {
    if (!IsTooOld(AgeOf(today, record.data()), purgeLimit))
      kept.Put(std::string_view(reinterpret_cast<const char*>(record.data()), record.size()));
  }
  kept.ReplaceFile(historyName);
}

}  // namespace history
