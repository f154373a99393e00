// The purge on any history file and limit: what stays is exactly the whole
// records that are not older than the limit, byte for byte and in their order,
// and no scratch file is left behind.
#include <unistd.h>

#include <dirent.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "common/history_file.h"
#include "fuzz_board.h"
#include "fuzz_check.h"
#include "history/day_number.h"
#include "history/history_purge.h"
#include "support/test_clock.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  const int32_t limit = 10 + data[0] % 351;  // the range /D takes
  const platform::Date today{1 + data[1] % 28, 1 + (data[1] / 28) % 12, 1995};
  platform::SetTodayForTests(today);
  fuzz::QuietConsole();
  const std::string_view history(reinterpret_cast<const char*>(data + 2), size - 2);
  fuzz::WriteBoardFile("vs6his.dat", history);

  std::string expected;
  bool anyOld = false;
  for (size_t at = 0; at + common::HistoryEntry::kSize <= history.size(); at += common::HistoryEntry::kSize) {
    const auto* record = reinterpret_cast<const uint8_t*>(history.data() + at);
    const platform::Date date = history::RecordDate(record);
    const int64_t age =
        history::DayNumber(today.month, today.day, today.year) - history::DayNumber(date.month, date.day, date.year);
    if (history::IsTooOld(age, limit)) {
      anyOld = true;
    } else {
      expected.append(history.substr(at, common::HistoryEntry::kSize));
    }
  }

  history::MarkOldEntries(limit, fuzz::BoardFile("vs6his.dat"));
  // Nothing old: the file is left as it was, a partial record included.
  FUZZ_CHECK(fuzz::ReadBoardFile("vs6his.dat") == (anyOld ? expected : std::string(history)));
  // The board holds the history and nothing else: no scratch file is left.
  FUZZ_CHECK(fuzz::BoardEntries() == std::vector<std::string>{"vs6his.dat"});
  platform::SetTodayForTests(std::nullopt);
  return 0;
}
