#include "editor/startup.h"

#include <signal.h>

#include <cstdio>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/board_lock.h"
#include "common/board_settings.h"
#include "common/config_file.h"
#include "common/exit_codes.h"
#include "common/file_save.h"
#include "common/news_file.h"
#include "common/program_info.h"
#include "editor/bulletin_writer.h"
#include "editor/delete_all.h"
#include "editor/history_log.h"
#include "editor/kept_text_offer.h"
#include "editor/main_menu.h"
#include "editor/usage.h"
#include "editor/viewer.h"
#include "editor/vs6_state.h"
#include "platform/byte_sink.h"
#include "platform/console/console.h"
#include "platform/console/io_error_report.h"
#include "platform/console/line_backend.h"
#include "platform/console/pc_colours.h"
#include "platform/console/terminal_check.h"
#include "platform/dos_errors.h"
#include "platform/dos_names.h"
#include "platform/end_of_run_hook.h"
#include "platform/file_probe.h"
#include "platform/files.h"
#include "platform/message_lines.h"
#include "platform/printer.h"
#include "platform/safe_text.h"
#include "platform/signals.h"
#include "toolkit/help_viewer.h"
#include "toolkit/mouse_services.h"
#include "toolkit/screen_services.h"
#include "toolkit/toolkit_lifecycle.h"

namespace editor {

using platform::Con;

using CursorShape = platform::DisplayState::CursorShape;

namespace {

constexpr uint8_t kLightGrey = 7;

// Before the main sequence: the machine and the devices.
void ProgramStart() {
  // The processor check of the DOS release has nothing to find here. The
  // signals that would kill a run halfway through a file were dealt with by
  // platform::PrepareProcess in main.
  // The printer is platform::Lpt1(): it starts a print job only when something
  // is printed, so there is nothing to open yet. The video writer stores into
  // the screen's cells from the start and has no adapter to find.
  toolkit::MouseReset();
}

// A line (or more) of our own for a message on stderr: named, so that a cron
// mail says which program it came from, and no wider than the terminal.
std::vector<std::string> Own(std::string_view text) { return platform::MessageLines("vs6: ", text); }

std::vector<std::string> operator+(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// How to start a board here, after a missing or damaged shipped file.
std::vector<std::string> ShippedFiles() { return common::ShippedFilesHint("vs6"); }

// "ERROR!" in light red, then the explanation in light grey: the DOS lines as
// they stand, then ours; the cursor is shown again for the shell.
void StartupError(std::initializer_list<std::string_view> dosLines, const std::vector<std::string>& ownLines = {}) {
  auto& con = platform::Con();
  const platform::TextRouteScope toStderr(platform::TextRoute::Stderr);  // the run ends on it
  con.TextColor(platform::pc::kLightRed);
  con.WriteLn();
  con.Write("ERROR!");
  con.WriteLn();
  con.TextColor(kLightGrey);
  con.WriteLn();
  for (std::string_view line : dosLines) con.WriteLn(line);
  for (const std::string& line : ownLines) con.WriteLn(line);
  con.ShowCursor(true);
}

// /W and /D alone need no screen; only a run that will show one (the menus, /V)
// asks whether the terminal can take it, so that a batch job started from a
// small terminal still runs.
bool RunNeedsScreen(const common::Switches& switches) {
  const bool batchOnly = switches.SwitchPresent('W') || switches.SwitchPresent('D');
  return !batchOnly || switches.SwitchPresent('V');
}

// /W, /V and /D end the run once they are done: it never reaches the menus.
bool RunEndsAfterSwitches(const common::Switches& switches) {
  return switches.SwitchPresent('W') || switches.SwitchPresent('V') || switches.SwitchPresent('D');
}

// The editing run and /D rewrite vs6.dat; /W and /V alone only read it.
bool RunWritesTable(const common::Switches& switches) {
  return switches.SwitchPresent('D') || !RunEndsAfterSwitches(switches);
}

// The screen cannot be shown: the message, and the exit code of the run.
int NoScreen() {
  auto& con = platform::Con();
  const platform::TextRouteScope toStderr(platform::TextRoute::Stderr);
  // The DOS lines say nothing about a terminal: what was found, and what to
  // change, come first.
  for (const std::string& line : Own(platform::TerminalShortfall())) con.WriteLn(line);
  con.Write("ERROR!");
  con.WriteLn();
  con.WriteLn();
  con.WriteLn("VGA card/monitor not detected!");
  con.WriteLn("This version of Vestamar requires a VGA card and");
  con.WriteLn("Monitor to operate properly. Earlier versions do");
  con.WriteLn("not, however.");
  return 2;
}

// Before the first rewrite of a database that holds more than the table keeps
// (more than 30 records, or a partial record at its end), its bytes are kept
// once beside it (vs6.dat.bak, or .bak2 to .bak9 when that name is taken: an
// older copy is never written over), so that the start-up save cannot lose
// the rest unseen. Gives the line that tells where the bytes went (empty when
// there was nothing to keep), or nullopt when they could not be kept: the run
// must not go on to rewrite the file then.
std::optional<std::string> KeepOversizedDatabase(Vs6State& state) {
  constexpr uint64_t kRecord = common::NewsItem::kSize;
  const uint64_t size = state.NewsFileSize;
  if (size <= kRecord * common::NewsTable::kSlots && size % kRecord == 0) return std::string();
  state.NewsFileSize = 0;  // once per run
  std::string backup;
  for (int n = 1; n <= 9 && backup.empty(); ++n) {
    const std::string candidate = state.NewsFile + (n == 1 ? ".bak" : ".bak" + std::to_string(n));
    if (platform::ProbeFile(candidate).Missing()) backup = candidate;
  }
  const std::string held = std::to_string(size / kRecord) + " records" +
                           (size % kRecord ? " and " + std::to_string(size % kRecord) + " bytes more" : "");
  if (backup.empty()) {
    const std::string shown = platform::SafeText(state.NewsFile);
    StartupError({}, Own(shown + " holds " + held + ", more than the editor keeps, and " + shown +
                         ".bak to .bak9 are all taken: it was not rewritten."));
    return std::nullopt;
  }
  const auto bytes = platform::ReadWholeFile(state.NewsFile);
  const platform::FileResult kept =
      bytes ? common::SaveWholeFile(
                  backup,
                  [&](platform::ByteSink& out) {
                    out.Put(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
                  })
            : platform::FileResult::Failure("Could not read", state.NewsFile, platform::dos::kDiskReadError);
  if (!kept) {
    StartupError({}, Own(kept.message() + ": " + platform::SafeText(state.NewsFile) + " was not rewritten."));
    return std::nullopt;
  }
  ReportFileNotice(kept.notice());
  // One row of the screen: the table keeps 30 whole records, as the line need not say.
  return platform::SafeText(state.NewsFile) + " had " + held + "; it is kept whole as " + platform::SafeText(backup) +
         ".";
}

// Another editor has the board (see common/board_lock.h): a line on stderr
// naming it, one saying what was not done, and the code that tells a script
// to try again later. A lock that cannot be taken at all is told as such,
// with its DOS error number: waiting would not help.
int BoardInUse(const common::BoardLockRefusal& refused, std::string_view outcome) {
  const std::string lines =
      refused.busy ? platform::MessageText("vs6: ", "this board is in use by " + platform::SafeText(refused.reason) +
                                                        ";\n" + std::string(outcome))
                   : platform::MessageText(
                         "vs6: ", "the board cannot be locked: " + platform::SafeText(refused.reason) + " (DOS error " +
                                      std::to_string(refused.dosError) + ");\nnothing was changed.");
  std::fputs(lines.c_str(), stderr);
  return refused.busy ? common::kExitBoardBusy : refused.dosError;
}

// The menus with no terminal on either side: a cron line or a script that
// meant a batch job (a switch without its slash, a wrong letter) would have
// the menus read its input to the end and report success with nothing done.
// Told before anything is written.
int MenusNeedATerminal() {
  std::fputs(
      "vs6: the editor's menus need a terminal; without one, use a batch switch:\n"
      "vs6: /W writes the bulletins, /D deletes all items ('vs6 --help').\n",
      stderr);
  return common::kExitUsage;
}

// The run takes the full screen here. With a terminal on one side only, the
// screen would go where nobody sees it, or keys would come from nowhere; with
// none at all (cron, a script: the menus are refused before this), /V would
// show the bulletins to nobody and end as if it had.
std::optional<int> GoFullScreen() {
  if (const std::optional<platform::TerminalSide> side = platform::TerminalOnOneSide()) {
    std::fputs(*side == platform::TerminalSide::Input
                   ? "vs6: standard output is not a terminal; the screen needs one on both sides.\n"
                   : "vs6: standard input is not a terminal; the screen needs one on both sides.\n",
               stderr);
    return common::kExitUsage;
  }
  if (platform::TerminalOnNeitherSide() && !platform::KeysFromStdinAsked()) {
    std::fputs("vs6: /V shows the bulletins on a terminal, and there is none here.\n", stderr);
    return common::kExitUsage;
  }
  if (!platform::Con().EnterFullScreen()) return NoScreen();
  return std::nullopt;
}

// The exit code when the run cannot go on.
std::optional<int> LoadStartupFiles(Vs6State& state) {
  state.Ansi = common::AnsiState{};

  if (RunNeedsScreen(state.Switches) && !platform::TerminalCanShowScreen()) return NoScreen();

  // A board copied from a DOS disk has CONFIG.DAT, VS6.HLP and VS6.DAT: every
  // fixed name is bound to the file that answers to it, whatever its case.
  // Each is looked at without opening anything that could block (a FIFO), and
  // only a name with nothing at all behind it counts as missing: a folder, a
  // device or a file that may not be read stops the run with one line saying
  // so, since going on as if it were missing would write over it later.
  // A file found usable stays open from its look to its read: one look and
  // one open each.
  constexpr std::string_view kConfigMissing = "Config.dat configuration file not found!";
  platform::FileProbe config = platform::ProbeFile("config.dat");
  if (config.Missing()) {
    StartupError({kConfigMissing}, ShippedFiles());
    return 1;
  }
  if (!config.Usable()) {
    StartupError({}, Own(config.Problem("config.dat")));
    return 1;
  }
  state.ConfigFile = config.path;
  const common::ConfigLoad loaded = common::LoadConfig(std::move(config), state.ConfigFile);
  switch (loaded.status) {
    case common::ConfigLoad::Status::Loaded: break;
    case common::ConfigLoad::Status::Damaged: {
      // A short file holds no settings to run on: refused like a missing one.
      const std::string line = "Config.dat configuration file is damaged (" + std::to_string(loaded.size) + " bytes, " +
                               std::to_string(common::ConfigRecord::kSize) + " needed)!";
      StartupError({}, Own(line) + ShippedFiles());
      return 1;
    }
    case common::ConfigLoad::Status::Unusable: StartupError({}, Own(loaded.problem)); return 1;
    case common::ConfigLoad::Status::Missing: StartupError({kConfigMissing}, ShippedFiles()); return 1;
  }
  state.Config = loaded.record;

  // The board software that shows the bulletins decides what ends each item's
  // page. Only a run that may write the bulletins reads vestamar.toml, and one
  // that cannot take it stops here, before anything is written.
  if (!RunEndsAfterSwitches(state.Switches) || state.Switches.SwitchPresent('W')) {
    const common::BoardSettingsLoad board = common::LoadBoardSettings();
    if (!board.Loaded()) {
      const std::vector<std::string> hint = common::BoardSettingsHint();
      StartupError({platform::SafeText(board.problem), hint[0], hint[1]});
      return 1;
    }
    state.Board = board.settings.board;
  }

  const platform::FileProbe help = platform::ProbeFile("vs6.hlp");
  state.HelpFile = help.path;
  toolkit::SetHelpFileName(state.HelpFile);
  if (help.Missing()) {
    StartupError({"The Help file was not found!!!", "VS6.HLP is needed to run the program."}, ShippedFiles());
    return 1;
  }
  if (!help.Usable()) {
    StartupError({}, Own(help.Problem("vs6.hlp")));
    return 1;
  }

  platform::FileProbe news = platform::ProbeFile("vs6.dat");
  state.NewsFile = news.path;
  if (!news.Missing() && !news.Usable()) {
    // Neither /W nor the start-up save may go on as if the board had no news.
    StartupError({}, Own(news.Problem("vs6.dat")));
    return 1;
  }
  if (news.Usable()) {
    state.NewsFileSize = news.size;
    common::LoadNewsTable(std::move(news), state.Table);
  }

  // The history is written only by the menus' flows, and by none of them
  // while it is switched off; a batch run with it off never looks for it.
  if (state.Config.HistoryOn == 1 || !RunEndsAfterSwitches(state.Switches))
    state.HistoryFile = platform::ResolveName(common::kHistoryFileName);
  if (state.Config.HistoryOn == 1) {
    // A missing history is created; anything at the name that is not a file
    // (a folder, a FIFO that every append would block on) is refused instead.
    const platform::FileProbe history = platform::ProbeFile(common::kHistoryFileName);
    if (history.kind != platform::FileKind::Missing && history.kind != platform::FileKind::Regular) {
      StartupError({}, Own(history.Problem(common::kHistoryFileName)));
      return 1;
    }
    OpenHistoryAtStartup(state);
  }
  return std::nullopt;
}

// The switches in their fixed order, whatever the order typed. The exit code
// when the run ends after them.
std::optional<int> ProcessCommandLine(Vs6State& state) {
  const common::Switches& switches = state.Switches;
  bool endAfter = false;

  // /L naming a file that is not there is passed over as DOS did, except by
  // /D, which would otherwise delete vs6.dat: a file that was not named. A /L
  // with no name attached (its name split off by a blank, an Esc or a tab:
  // "/L old.dat") names no file at all, and /D deletes nothing either.
  std::string missingLoadFile;
  const bool loadSwitchEmpty = switches.SwitchPresent('L') && switches.SwitchValue('L').empty();
  if (switches.SwitchPresent('L') && !loadSwitchEmpty) {
    const std::string name = switches.SwitchValue('L');
    platform::FileProbe probe =
        name.size() > platform::kLongestFileName ? platform::NameTooLong(name) : platform::ProbeFile(name);
    if (!name.empty() && !probe.Missing() && !probe.Usable()) {
      StartupError({}, Own(probe.Problem(name)));
      return 1;
    }
    if (probe.Usable()) {
      state.NewsFile = probe.path;
      state.NewsFileSize = probe.size;
      Con().ShowCursor(true);
      Con().SetCursorShape(CursorShape::Prompt);
      common::LoadNewsTable(std::move(probe), state.Table);
      Con().ShowCursor(true);
    } else {
      missingLoadFile = name;
    }
  }
  if (switches.SwitchPresent('?')) ShowUsage();
  if (switches.SwitchPresent('W')) {
    if (state.Table.ItemCount > 0) WriteBulletinFiles(state, WriteMode::Silent);
    Con().ShowCursor(true);
    endAfter = true;
  }
  if (switches.SwitchPresent('V')) {
    if (state.Table.ItemCount > 0) {
      if (const std::optional<int> code = GoFullScreen()) return *code;
      ViewBulletins(state, ViewerMode::CommandLine);
    }
    Con().ShowCursor(true);
    endAfter = true;
  }
  int code = 0;
  if (switches.SwitchPresent('D')) {
    if (loadSwitchEmpty) {
      const platform::TextRouteScope toStderr(platform::TextRoute::Stderr);
      platform::Con().WriteLn("/L takes the database's name attached (/Lold.dat): nothing was deleted.");
      code = common::kExitUsage;
    } else if (switches.SwitchPresent('L') && !missingLoadFile.empty()) {
      platform::Con().WriteLn("The file " + platform::SafeText(missingLoadFile) +
                              " does not exist: nothing was deleted.");
    } else if (state.Table.ItemCount > 0) {
      code = DeleteAllItems(state);  // under the board lock, taken before the table was read
    }
    endAfter = true;
  }
  if (endAfter) return code;
  return std::nullopt;
}

void SetUpMouse() {
  toolkit::MouseReset();
  toolkit::MouseTextRange(80, 25);
}

void Shutdown() {
  auto& con = platform::Con();
  toolkit::ClosingStep();
  toolkit::HideMouse();
  con.Window(1, 1, 80, 25);
  con.TextBackground(0);
  con.ClrScr();
  con.ShowCursor(true);
  con.SetBrightBackground(false);
  con.TextColor(kLightGrey);
  // The terminal keeps its own text mode; there is no video mode to set back.
  con.ClrScr();
  platform::ReleaseBreakKey();
}

}  // namespace

int RunVs6(int argc, char** argv) {
  // The state is large (thirty items); it lives on the heap, fresh for each run.
  auto state = std::make_unique<Vs6State>();
  state->Switches = common::Switches::FromArgs(argc, argv);
  platform::BreakKeyScope breakScope;  // the old handler comes back on every way out
  bool interactive = false;
  auto& con = platform::Con();

  try {
    ProgramStart();

    con.ClrScr();
    con.ShowCursor(false);
    platform::CatchBreakKey();
    toolkit::ResetScreenServices();  // a run in-process after another starts with no saved screens
    // A run that writes the table holds the board from before it reads
    // vs6.dat and config.dat to its end: a script's write landing between the
    // read and the lock would be saved over unseen. A second editor would save
    // its table over ours.
    //
    // A run that would show the menus with no terminal on either side ends
    // below, once config.dat and vs6.hlp are known to be there, and writes
    // nothing: it takes no lock either. A batch run never gets that far, so
    // its terminal is not asked about.
    const bool menusWithoutTerminal =
        !RunEndsAfterSwitches(state->Switches) && platform::TerminalOnNeitherSide() && !platform::KeysFromStdinAsked();
    std::optional<common::BoardLock> boardLock;
    if (RunWritesTable(state->Switches) && !menusWithoutTerminal) {
      common::BoardLockRefusal refused;
      boardLock = common::BoardLock::TryTake("vs6", ".", &refused);
      if (!boardLock)
        return BoardInUse(refused, state->Switches.SwitchPresent('D')
                                       ? "/D deletes nothing while it runs."
                                       : "one editor at a time (vs6 /V shows the bulletins meanwhile).");
    }
    // A run ended from outside (a hang-up) goes without unwinding; the board
    // is let go all the same, so no lock file is left behind.
    const platform::EndOfRunHook letBoardGo([&boardLock] {
      boardLock.reset();
      return std::string();
    });
    if (const std::optional<int> code = LoadStartupFiles(*state)) return *code;
    con.SetBrightBackground(true);
    if (const std::optional<int> code = ProcessCommandLine(*state)) return *code;
    con.ShowCursor(true);
    if (menusWithoutTerminal) return MenusNeedATerminal();
    const std::optional<std::string> keptAside = KeepOversizedDatabase(*state);
    if (!keptAside) return 1;
    if (const std::optional<int> code = GoFullScreen()) return *code;
    interactive = true;
    con.ShowCursor(false);
    if (!keptAside->empty()) ReportFileProblem(*keptAside);
    ReportedAlready(SaveTableReported(*state));
    toolkit::StartupScreen();
    if (toolkit::MouseReset() != 0) SetUpMouse();
    con.ClrScr();
    OfferKeptText(*state);
    MainMenu(*state);
    Shutdown();
    return 0;
  } catch (const platform::InputEnded&) {
    // A run without a terminal whose input has ended: every change has been
    // saved by the flow that made it, so the run ends as a quit would.
    if (interactive) {
      try {
        Shutdown();
      } catch (const platform::InputEnded&) {}
    }
    return 0;
  } catch (const platform::IoError& error) {
    // The report must reach the operator: give the terminal back first, and
    // bring the console back to plain output when the run had gone full screen.
    if (con.IsFullScreen() || interactive) con.SetBackend(platform::MakeLineBackend());
    return platform::ReportIoError(error, "vs6");
  }
}

}  // namespace editor
