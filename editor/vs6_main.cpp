// vs6: the news bulletin editor. The long options are answered here, before
// the editor reads or writes anything; the DOS switches go on to the editor.
#include <string>
#include <vector>

#include "common/program_info.h"
#include "editor/startup.h"
#include "editor/usage.h"
#include "platform/console/backend.h"
#include "platform/console/console.h"
#include "platform/console/full_screen_registry.h"
#include "platform/process_start.h"
#include "platform/terminal/terminal_backend.h"
#include "platform/terminal/terminfo_colours.h"

namespace {

std::string Usage() {
  const std::string dir(common::ShippedFilesDir());
  // The text is laid out as it prints.
  // clang-format off
  return "Usage: vs6 [/L<file>] [/?] [/W] [/V] [/D] [--quiet]\n"
         "       vs6 --help | --version\n"
         "\n"
         "The news bulletin editor of Vestamar for Unix. It works on the board in the\n"
         "current folder; without /W, /V or /D it starts the full-screen menus (a\n"
         "terminal of at least 80 x 25 with colour; from cron or a script, with no\n"
         "terminal, only the switches /W and /D run).\n"
         "\n"
         "DOS switches (a switch may also begin with -, its letter in either case):\n" +
         editor::SwitchSummary() +
         "\n"
         "Options:\n"
         "  --quiet    with /W or /D: print nothing but errors\n"
         "  --help     show this help and end\n"
         "  --version  show the version and end\n"
         "\n"
         "Files, in the current folder, found whatever the case of their names:\n"
         "  config.dat   the settings (needed to start)\n"
         "  vs6.hlp      the help text (needed to start)\n"
         "  vs6.dat      the news items\n"
         "  vs6his.dat   the history: one record per saved item, while the history is on\n"
         "  NEWS.ANS, NEWS.AVT, NEWS.ASC   the bulletins (names set on the setup screen)\n"
         "\n"
         "The shipped config.dat and vs6.hlp are in " + dir + ";\n"
         "to start a new board in this folder:\n"
         "  cp " + dir + "config.dat " + dir + "vs6.hlp .\n"
         "\n"
         "Exit codes: 0 done (also after /W, /V, /D); 1 config.dat or vs6.hlp missing\n"
         "or unusable; 2 no screen to show, the menus without a terminal, or an unknown\n"
         "option; 75 the board is open in another editor (try again later); other: the\n"
         "DOS number of a file error (3 path not found, 5 access denied, 101 disk full).\n"
         "\n"
         "Manual pages: vs6(1), vs6his(1), vs5to6(1), vsnews(1) (the news from scripts),\n"
         "vestamar(5) (the files and the exit codes).\n";
  // clang-format on
}

}  // namespace

// The terminal is wired in here, not in the editor library, so that the flow
// tests run the same editor without a terminal library.
int main(int argc, char** argv) {
  const common::CommandLine line = common::ReadCommandLine(argc, argv, {"help", "version", "quiet"});
  if (int code = 0; common::AnswerLongOptions(line, "vs6", Usage(), code)) return code;

  platform::PrepareProcess();
  // The editor reads the DOS command line alone.
  std::vector<char*> dosArgs{argv[0]};
  for (int i = 1; i < argc; ++i) {
    if (std::string(argv[i]).rfind("--", 0) != 0) dosArgs.push_back(argv[i]);
  }
  dosArgs.push_back(nullptr);
  // Errors are shown on their own route (stderr, or stdout for those that let
  // the run go on), so a quiet run loses only the progress lines.
  if (line.quiet) platform::Con().SetTextRoute(platform::TextRoute::Nowhere);
  platform::RegisterFullScreenBackend(&platform::MakeTerminalBackend, &platform::TerminfoColours);
  return editor::RunVs6(static_cast<int>(dosArgs.size()) - 1, dosArgs.data());
}
