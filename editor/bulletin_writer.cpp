#include "editor/bulletin_writer.h"

#include <array>
#include <string>
#include <vector>

#include "common/board_names.h"

#include "editor/screens/main_screen.h"
#include "editor/screens/setup_settings.h"
#include "layout/bulletin_file.h"
#include "platform/atomic_file.h"
#include "platform/byte_sink.h"
#include "platform/chunk_sink.h"
#include "platform/console/console.h"
#include "platform/dos_errors.h"
#include "platform/printer.h"
#include "toolkit/screen_services.h"

namespace editor {

using platform::Con;

namespace {

using common::ConfigRecord;

// A whole bulletin file fits one chunk, so it goes to the disk in one write.
constexpr size_t kBulletinChunk = 64 * 1024;

// Each file is built beside the old one and takes its place only when whole, so
// a board node showing the bulletin meanwhile sees the old one or the new one. A
// file that cannot be made or written stops the run (IoError), the old file
// untouched.
void WriteOneFile(const std::string& path, layout::BulletinKind kind, Vs6State& state) {
  platform::AtomicFile file(path);
  platform::ChunkSink out(file, kBulletinChunk);
  layout::WriteBulletin(out, kind, state.Table, state.Config, state.Ansi, layout::PageEnd{state.Board->pageEnd});
  out.Flush();
  ReportFileNotice(file.Commit(platform::AtomicFile::FolderSync::Skip));
}

// The names of config.dat as the bulletins' paths, in the order ANSI, AVATAR,
// ASCII. A name that is refused (see common/board_names.h) throws IoError.
std::array<std::string, 3> BulletinPaths(const Vs6State& state) {
  const ConfigRecord& config = state.Config;
  const common::PString<12>* fields[] = {&config.AnsiFileName, &config.AvatarFileName, &config.AsciiFileName};
  const std::array<common::NamedSetting, 3> names = BulletinNames(config);
  std::array<std::string, 3> paths;
  for (size_t i = 0; i < names.size(); ++i) {
    // A damaged config.dat can hold a length above the 12 characters: cut to
    // 12 the name would be another file's, so it is refused instead.
    if (fields[i]->length > 12)
      throw platform::IoError(
          platform::dos::kPathNotFound, fields[i]->str(),
          "the name's stored length (" + std::to_string(fields[i]->length) + ") is over 12, too long to use");
    std::vector<common::NamedSetting> others;
    for (size_t j = 0; j < names.size(); ++j) {
      if (j != i) others.push_back(names[j]);
    }
    const common::SettingName checked = common::CheckSettingName(names[i], others, state.NewsFile, state.ConfigFile);
    if (!checked.ok()) throw platform::IoError(platform::dos::kAccessDenied, names[i].value, checked.refusal);
    paths[i] = checked.path;
  }
  return paths;
}

void ShowConfirmation() {
  auto& con = platform::Con();
  toolkit::DrawBox(15, 5, 65, 12, 14, 0, 1);
  Con().TextColor(9);
  Con().GotoXY(17, 5);
  con.Write("[ Information ]");
  Con().TextColor(7);
  Con().GotoXY(18, 7);
  con.Write("ASCII, ANSI and AVATAR files have been saved");
  Con().GotoXY(23, 9);
  con.Write("           Press a key...");
  // A two-code key is taken whole, so its second code does not reach the menu.
  if (con.ReadKey() == 0) con.ReadKey();
  toolkit::CloseInfoBox();
  screens::DrawMainScreen();
  Con().ShowCursor(false);
}

// A lost printout, told once per printout. On the screen it is a box that
// waits for its key like the information box, so no key is spent on a message
// the operator has not seen; without a screen it is one line, which a quiet run
// shows too.
void ShowPrintFailure(platform::PrintProblem problem) {
  const bool noSpooler = problem == platform::PrintProblem::NoSpooler;
  auto& con = platform::Con();
  if (!con.IsFullScreen()) {
    // An error that a cron line sending stdout to /dev/null must still mail.
    ReportFileProblem(noSpooler ? std::string(platform::kNoSpoolerMessage)
                                : "The bulletin could not be printed: the printer (lp) did not take it.",
                      platform::TextRoute::Stderr);
    return;
  }
  // The box is placed on the whole screen, whatever window the caller left.
  const int left = con.WindowLeft(), top = con.WindowTop(), right = con.WindowRight(), bottom = con.WindowBottom();
  const uint8_t attr = con.TextAttr();
  con.Window(1, 1, 80, 25);
  toolkit::DrawBox(10, 5, 70, 12, 14, 0, 1);
  Con().TextColor(12);
  Con().GotoXY(12, 5);
  con.Write("[ Printer ]");
  Con().TextColor(7);
  Con().GotoXY(12, 7);
  if (noSpooler) {
    con.Write("Nothing was printed: the print spooler lp was not found");
    Con().GotoXY(12, 8);
    con.Write("on PATH. It comes with the package cups-client.");
  } else {
    con.Write("The bulletin could not be printed: the printer (lp)");
    Con().GotoXY(12, 8);
    con.Write("did not take it.");
  }
  Con().GotoXY(12, 10);
  con.Write("                    Press a key...");
  if (con.ReadKey() == 0) con.ReadKey();
  toolkit::CloseInfoBox();  // the screen under the box comes back as it was
  con.Window(left, top, right, bottom);
  con.SetTextAttr(attr);
}

}  // namespace

void WriteBulletinFiles(Vs6State& state, WriteMode mode) {
  auto& con = platform::Con();
  const ConfigRecord& config = state.Config;

  con.Window(1, 3, 80, 24);
  Con().TextBackground(0);
  Con().TextColor(15);
  con.ClrScr();

  // The three names are checked before any file is written: a refused one
  // stops the run with every bulletin as it was.
  const std::array<std::string, 3> paths = BulletinPaths(state);
  WriteOneFile(paths[0], layout::BulletinKind::Ansi, state);
  WriteOneFile(paths[1], layout::BulletinKind::Avatar, state);
  WriteOneFile(paths[2], layout::BulletinKind::Ascii, state);

  con.Window(1, 1, 80, 25);
  if (mode == WriteMode::Interactive) ShowConfirmation();
  if (config.PrinterOutput == 1) PrintBulletin(state);
}

std::array<common::NamedSetting, 3> BulletinNames(const common::ConfigRecord& config) {
  // Labelled as the setup screen labels them: settings 5 (ANSI), 6 (ASCII)
  // and 7 (AVATAR).
  const auto settings = screens::SetupSettings();
  return {common::NamedSetting{settings[4].label, config.AnsiFileName.str()},
          common::NamedSetting{settings[6].label, config.AvatarFileName.str()},
          common::NamedSetting{settings[5].label, config.AsciiFileName.str()}};
}

void PrintBulletin(Vs6State& state) {
  platform::Printer& printer = platform::Lpt1();
  bool ok = true;
  for (int n = 1; n <= state.Table.ItemCount && ok; ++n) {
    // One item's printed text is gathered first, so that the printer gets it in one write.
    platform::StringSink page;
    if (n > 1) page.Put('\f');
    layout::WriteAsciiItem(page, state.Table.Item(n), state.Config, layout::kPrintedPageEnd);
    ok = printer.Write(page.text);
  }
  // The job ends even after a failed write, so that the next printout starts a
  // fresh one; the failure is told once.
  if (!printer.EndJob()) ShowPrintFailure(printer.LastJobProblem());
}

}  // namespace editor
