#include "history/history_printing.h"

#include <string>

#include "common/history_file.h"
#include "history/history_messages.h"
#include "history/listing_text.h"
#include "platform/files.h"

namespace history {

void PrintHistory(platform::Printer& printer, std::string_view historyName) {
  bool anyFailed = false;
  auto send = [&](std::string_view bytes) {
    if (!printer.Write(bytes)) {
      anyFailed = true;
      ShowHistoryError(3);
    }
  };
  const std::string lineEnd(kLineEnd);
  send(std::string(kListingTitle) + lineEnd);
  send(std::string(kListingHeading) + lineEnd);
  send(std::string(kListingRule) + lineEnd);

  platform::RecordReader history(historyName, common::HistoryEntry::kSize, common::kHistoryReadBlock);
  std::string date;
  while (const uint8_t* record = history.Next()) {
    const common::HistoryEntry entry = common::HistoryEntry::Decode(record);
    date.clear();
    AppendDatePart(date, entry.Day, entry.Month, entry.Year);
    send(date);
    send(kDateGap);
    send(entry.Event.str());
    send(kLineEnd);
  }
  if (!printer.EndJob() && !anyFailed) ShowHistoryError(3);
}

}  // namespace history
