#include "history/history_printing.h"

#include <string>

#include "common/history_file.h"
#include "history/history_messages.h"
#include "history/listing_text.h"
#include "platform/record_reader.h"

namespace history {

// The printout is one print job: a job that fails is told once, when it ends,
// however many of its writes were lost.
void PrintHistory(platform::Printer& printer, std::string_view historyName) {
  bool sending = true;
  auto send = [&](std::string_view bytes) {
    if (sending) sending = printer.Write(bytes);
  };
  const std::string lineEnd(kLineEnd);
  send(std::string(kListingTitle) + lineEnd);
  send(std::string(kListingHeading) + lineEnd);
  send(std::string(kListingRule) + lineEnd);

  platform::RecordReader history(historyName, common::HistoryEntry::kSize, common::kHistoryReadBlock);
  std::string date;
  while (sending) {
    const uint8_t* record = history.Next();
    if (record == nullptr) break;
    const common::HistoryEntry entry = common::HistoryEntry::Decode(record);
    date.clear();
    AppendDatePart(date, entry.Day, entry.Month, entry.Year);
    send(date);
    send(kDateGap);
    send(entry.Event.str());
    send(kLineEnd);
  }
  if (printer.EndJob()) return;
  if (printer.LastJobProblem() == platform::PrintProblem::NoSpooler) {
    ShowSpoolerMissing();
  } else {
    ShowHistoryError(3);
  }
}

}  // namespace history
