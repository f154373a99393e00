// The editor's whole state, owned by its main and passed down to every flow, so
// that a test can run any flow on fresh state in-process.
#pragma once

#include <cstdint>
#include <string>

#include "common/board_settings.h"
#include "common/colour_codes.h"
#include "common/config_file.h"
#include "common/news_file.h"
#include "common/switches.h"
#include "platform/console/backend.h"
#include "platform/dos_errors.h"

namespace editor {

// Input state shared by every menu and screen.
struct InputState {
  uint8_t LastKey = 0;  // upper-cased by the menus
  uint16_t MouseButtons = 0;
  uint16_t MouseColumn = 0;
  uint16_t MouseRow = 0;
};

// Its fields are named as the records' are (NewsFile, HistoryFile and
// HelpFile are the run's file bindings).
struct Vs6State {
  common::NewsTable Table;
  common::ConfigRecord Config;
  std::string NewsFile = "vs6.dat";  // the database file of the run (or the /L file)
  uint64_t NewsFileSize = 0;         // its size when loaded; 0 once a larger one was kept aside
  std::string HistoryFile = "vs6his.dat";
  bool HistoryOpen = false;  // the history file is in use (HistoryOn was 1)
  std::string HelpFile = "vs6.hlp";
  std::string ConfigFile = "config.dat";
  const common::BoardSoftware* Board = &common::DosBoard();  // vestamar.toml: the board that shows the bulletins
  InputState Input;
  common::AnsiState Ansi;
  common::Switches Switches{""};
};

// Writes the table to the run's database file, as common::SaveNewsTable does,
// and gives its result. A failed save is also reported here, in one line naming
// the file and the reason (on the screen in a full-screen run, on the console
// otherwise); the file on disk stays as it was. What a save that worked could
// not keep (the file's group) is reported the same way. A caller with nothing
// to add to that report may drop the result (ReportedAlready).
platform::FileResult SaveTableReported(Vs6State& state);
// The same for config.dat.
platform::FileResult SaveConfigReported(Vs6State& state);
// Drops a result whose failure has been reported to the operator already.
inline void ReportedAlready(const platform::FileResult&) {}
// Shows one line about a failed file operation where the operator will see it.
void ReportFileProblem(std::string_view message, platform::TextRoute lineRoute = platform::TextRoute::Stdout);
// The same for a rewrite's notice (AtomicFile::Commit); nothing when it is empty.
void ReportFileNotice(const std::string& notice);

}  // namespace editor
