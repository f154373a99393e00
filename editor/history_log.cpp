// The history file on the editor's side. It is written only by appending one
// record per saved item, by name and under the shared lock, so a purge started
// at the same moment from a board's event script either runs before the append
// or after it, and loses nothing.
#include "editor/history_log.h"

#include <optional>
#include <string>

#include "platform/dos_errors.h"
#include "platform/files.h"

namespace editor {
namespace {

void Report(const platform::FileResult& result) {
  if (!result) ReportFileProblem(result.message());
}

// "Open" in the sense of the DOS file: a file that is missing is created empty.
// Anything that exists is left as it is.
void OpenOrCreate(Vs6State& state) {
  if (!platform::FileExists(state.HistoryFile)) Report(common::CreateEmptyHistory(state.HistoryFile));
}

}  // namespace

void OpenHistoryAtStartup(Vs6State& state) {
  if (state.Config.HistoryOn != 1) return;
  OpenOrCreate(state);
  state.HistoryOpen = true;
}

void SwitchHistoryOn(Vs6State& state) {
  state.Config.HistoryOn = 1;
  OpenOrCreate(state);
  // A file that holds no whole record starts anew, empty.
  if (platform::FileExists(state.HistoryFile) && common::HistoryRecordCount(state.HistoryFile) < 1) {
    Report(common::CreateEmptyHistory(state.HistoryFile));
  }
  state.HistoryOpen = true;
}

void SwitchHistoryOff(Vs6State& state) {
  if (state.Config.HistoryOn == 1) {
    state.HistoryOpen = false;
    if (platform::FileExists(state.HistoryFile)) {
      // Under the lock, so that a purge in progress is not cut short by the
      // removal; a file without a record is of no use to anyone.
      std::optional<common::HistoryLock> lock;
      try {
        lock.emplace(state.HistoryFile);
      } catch (const platform::IoError&) {}
      if (common::HistoryRecordCount(state.HistoryFile) < 1) {
        Report(platform::DeleteFile(state.HistoryFile));
      }
    }
  }
  state.Config.HistoryOn = 0;
}

bool AppendHistory(Vs6State& state, const common::HistoryEntry& entry) {
  const platform::FileResult appended = common::AppendHistoryEntry(state.HistoryFile, entry);
  Report(appended);
  return appended.ok();
}

}  // namespace editor
