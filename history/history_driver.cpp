#include "history/history_driver.h"

#include <cstdio>
#include <string>
#include <vector>

#include "common/exit_codes.h"
#include "common/history_file.h"
#include "history/history_listings.h"
#include "history/history_messages.h"
#include "history/history_printing.h"
#include "history/history_purge.h"
#include "platform/console/console.h"
#include "platform/console/io_error_report.h"
#include "platform/dos_errors.h"
#include "platform/file_probe.h"
#include "platform/printer.h"
#include "platform/record_reader.h"

namespace history {
namespace {

constexpr int32_t kShortestLimit = 10;
constexpr int32_t kLongestLimit = 360;

bool HasJob(const common::Switches& switches) {
  return switches.SwitchPresent('D') || switches.SwitchPresent('W') || switches.SwitchPresent('P');
}

// The usage asked for and nothing else: /? (once or more), no other word.
bool OnlyAskedForUsage(const common::Switches& switches) {
  if (switches.words().empty()) return false;
  for (const std::string& word : switches.words()) {
    if (word != "/?" && word != "-?") return false;
  }
  return true;
}

// "/D 30": the D alone, its number the next word. The number, or "" when the
// command line is not of that form.
std::string DaysAfterABlank(const common::Switches& switches) {
  const int at = switches.FindSwitch('D');
  const std::vector<std::string>& words = switches.words();
  if (at <= 0 || static_cast<size_t>(at) >= words.size() || words[static_cast<size_t>(at) - 1].size() != 2) return "";
  const std::string& next = words[static_cast<size_t>(at)];
  if (next.empty() || next.size() > 9 || next.find_first_not_of("0123456789") != std::string::npos) return "";
  return next;
}

}  // namespace

int RunHistoryProcessor(const common::Switches& switches, HistoryState& state) {
  // The printer channel: the spooler is started only when something is printed.
  platform::Printer& printer = platform::Lpt1();
  platform::Con().ClrScr();

  if (switches.words().empty()) ShowHistoryUsage();
  for (const char letter : kUsageLetters) {
    if (switches.SwitchPresent(letter)) ShowHistoryUsage();
  }

  const std::string_view historyName = common::kHistoryFileName;
  // Only a history that is not there at all is "not found"; a folder, a FIFO
  // or a file that may not be read at that name is a file error of its own,
  // found without waiting on it.
  const platform::FileProbe probe = platform::ProbeFile(historyName);
  if (probe.Missing()) return ShowHistoryError(2);
  if (!probe.Usable()) throw probe.AsIoError(historyName);
  {
    // Reading must work before any job starts; each job then opens it afresh.
    platform::RecordReader check(historyName, common::HistoryEntry::kSize, common::kHistoryReadBlock);
  }
  // A run with no job did nothing, and a script must not read that as done:
  // a bare vs6his, a mistyped letter or a word without its slash.
  if (!HasJob(switches)) {
    if (OnlyAskedForUsage(switches)) return 0;
    std::fputs(
        "vs6his: no job given, nothing was done:\n"
        "vs6his: /W writes the listings, /P prints the history, /Dxx purges it.\n",
        stderr);
    return common::kExitUsage;
  }

  if (switches.SwitchPresent('D')) {
    state.PurgeLimit = switches.SwitchNumber('D');
    if (state.PurgeLimit < kShortestLimit || state.PurgeLimit > kLongestLimit) {
      if (const std::string days = DaysAfterABlank(switches); !days.empty()) {
        // The DOS text would only say the number is out of range.
        std::fputs(("vs6his: the number of days goes right after /D, with no blank: /D" + days + ".\n").c_str(),
                   stderr);
      }
      return ShowHistoryError(1);
    }
    MarkOldEntries(state.PurgeLimit, historyName);
  }
  if (switches.SwitchPresent('W')) WriteHistoryListings(state.Ansi, historyName);
  if (switches.SwitchPresent('P')) PrintHistory(printer, historyName);
  return 0;
}

int HistoryProcessorMain(const common::Switches& switches) {
  HistoryState state;
  try {
    return RunHistoryProcessor(switches, state);
  } catch (const platform::IoError& error) {
    return platform::ReportIoError(error, "vs6his");
  }
}

}  // namespace history
