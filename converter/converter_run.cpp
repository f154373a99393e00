#include "converter/converter_run.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "common/board_lock.h"
#include "common/exit_codes.h"
#include "common/file_save.h"
#include "common/news_file.h"
#include "converter/legacy_item.h"
#include "platform/atomic_file.h"
#include "platform/console/console.h"
#include "platform/console/io_error_report.h"
#include "platform/console/pc_colours.h"
#include "platform/dos_errors.h"
#include "platform/file_probe.h"
#include "platform/message_lines.h"
#include "platform/record_reader.h"
#include "platform/safe_text.h"

namespace converter {
namespace {

constexpr uint8_t kLightGrey = 7;
constexpr uint8_t kDarkGrey = 8;

void ShowBanner() {
  auto& con = platform::Con();
  con.WriteLn(kDarkGrey, "VS5TO6 - converts Vestamar 0.520 news to Vestamar 6.0 beta - Vestamar for Unix");
  con.WriteLn(kDarkGrey, "Reads vs5.dat and writes vs6.dat in the current directory.");
  con.WriteLn(kDarkGrey, "");
  con.WriteLn(platform::pc::kLightRed, "ERROR!!!");
  con.WriteLn(platform::pc::kLightRed, "");
}

void ShowMissingFileReport() {
  auto& con = platform::Con();
  const platform::TextRouteScope toStderr(platform::TextRoute::Stderr);  // the run ends on it
  ShowBanner();
  con.WriteLn(kLightGrey, "The file VS5.DAT was not found in the current directory.");
  con.WriteLn(kLightGrey, "Please make sure the file is present before running the program.");
}

bool AskOverwrite() {
  auto& con = platform::Con();
  ShowBanner();
  con.WriteLn(kLightGrey, "The file VS6.DAT already exists in the current directory.");
  con.WriteLn(kLightGrey, "Do you wish to : ");
  con.WriteLn(kLightGrey, "   O - overwrite the file");
  con.WriteLn(kLightGrey, "   C - cancel conversion");
  con.Write("   ");
  // Read without echo; at the end of input the console gives Esc, a cancel.
  const uint8_t key = con.ReadKey();
  return key == 'O' || key == 'o';
}

// Something at a name that is not a file to read (a folder, a FIFO, a file
// that may not be read): the banner and one line saying what it is. Looked at
// without opening it, so a FIFO never holds the run.
void ShowUnusableFileReport(const std::string& line) {
  const platform::TextRouteScope toStderr(platform::TextRoute::Stderr);  // the run ends on it
  ShowBanner();
  for (const std::string& part : platform::MessageLines("vs5to6: ", line)) platform::Con().WriteLn(kLightGrey, part);
}

std::string Items(uint64_t n) { return std::to_string(n) + (n == 1 ? " item" : " items"); }

// What a run did not carry over: the items past the 30 that the
// editor keeps (it would lose them there), and a partial item at the end.
std::string CountLine(uint64_t count, uint64_t converted, uint64_t partial) {
  const std::string bytes = std::to_string(partial) + (partial == 1 ? " byte" : " bytes");
  std::string line = "vs5.dat holds " + Items(count) + (partial != 0 ? " and " + bytes + " more" : "") + ":\n";
  if (count > converted) {
    const uint64_t leftOut = count - converted;
    line += "the first " + std::to_string(converted) + " were converted, " + std::to_string(leftOut) +
            (leftOut == 1 ? " was" : " were") + " left out (vs6 keeps at most 30)";
  } else {
    line += (count == 1 ? "the item was converted" : "all " + std::to_string(count) + " were converted");
  }
  if (partial != 0) line += "; the " + bytes + " at its end, a partial item, were not";
  return line + ".";
}

}  // namespace

int RunConverter() {
  const platform::FileProbe legacy = platform::ProbeFile(kLegacyFileName);
  if (legacy.Missing()) {
    ShowMissingFileReport();
    return kLegacyMissing;
  }
  if (!legacy.Usable()) {
    ShowUnusableFileReport(legacy.Problem(kLegacyFileName));
    return kLegacyMissing;
  }
  // An editor that has the board open would save its own table over the
  // converted one.
  common::BoardLockRefusal refused;
  const auto boardLock = common::BoardLock::TryTake("vs5to6", ".", &refused);
  if (!boardLock) {
    const std::string lines =
        refused.busy
            ? platform::MessageText("vs5to6: ", "this board is in use by " + platform::SafeText(refused.reason) +
                                                    "; nothing was converted.\nquit the editor and run vs5to6 again.")
            : platform::MessageText("vs5to6: ", "the board cannot be locked: " + platform::SafeText(refused.reason) +
                                                    " (DOS error " + std::to_string(refused.dosError) +
                                                    "); nothing was converted.");
    std::fputs(lines.c_str(), stderr);
    return refused.busy ? common::kExitBoardBusy : refused.dosError;
  }
  // A vs6.dat that cannot be read is not written over unasked: it may hold a
  // board's news that the question would have protected.
  const platform::FileProbe news = platform::ProbeFile(kNewsFileName);
  if (!news.Missing() && !news.Usable()) {
    ShowUnusableFileReport(news.Problem(kNewsFileName));
    return kLegacyMissing;
  }
  // A vs5.dat without one whole item would replace the board's news with
  // nothing: refused before anything is asked or written.
  if (legacy.size < LegacyNewsItem::kSize) {
    ShowUnusableFileReport("vs5.dat holds no whole item (" + std::to_string(legacy.size) + " bytes, " +
                           std::to_string(LegacyNewsItem::kSize) + " per item):\nvs6.dat left as it was.");
    return kNothingToConvert;
  }
  if (news.Usable() && !AskOverwrite()) return kCancelled;

  platform::RecordReader oldRecords(kLegacyFileName, LegacyNewsItem::kSize);
  platform::AtomicFile newFile(kNewsFileName);
  const uint64_t count = oldRecords.RecordCount();
  const uint64_t converted = std::min<uint64_t>(count, common::NewsTable::kSlots);
  for (uint64_t i = 0; i < converted; ++i) {
    const uint8_t* record = oldRecords.Next();
    if (record == nullptr) break;
    common::PutRecord(newFile, ConvertLegacyItem(record).Encode());
  }
  platform::TellNotice(newFile.Commit());

  const uint64_t partial = legacy.size % LegacyNewsItem::kSize;
  if (count > converted || partial != 0) {
    for (const std::string& line : platform::MessageLines("vs5to6: ", CountLine(count, converted, partial)))
      platform::Con().WriteLn(kLightGrey, line);
  }
  return kConverted;
}

int ConverterMain() {
  try {
    return RunConverter();
  } catch (const platform::IoError& error) {
    return platform::ReportIoError(error, "vs5to6");
  }
}

}  // namespace converter
