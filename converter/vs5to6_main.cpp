// vs5to6: turns the previous release's news database vs5.dat into vs6.dat,
// in the current directory. It takes no switches; the long options are
// answered before anything is read or written, so no option ever converts,
// and any other word on the command line is refused: a script that meant
// something else by it must not find a board converted.
#include <cstdio>
#include <string>

#include "common/exit_codes.h"
#include "common/program_info.h"
#include "common/safe_text.h"
#include "converter/converter_run.h"
#include "platform/console/console.h"
#include "platform/process_start.h"

namespace {

std::string Usage() {
  return "Usage: vs5to6 [--quiet]\n"
         "       vs5to6 --help | --version\n"
         "\n"
         "The converter of Vestamar for Unix: reads the previous release's news\n"
         "database vs5.dat in the current folder and writes vs6.dat beside it, for\n"
         "vs6. When vs6.dat is already there it asks first: O overwrites, any other\n"
         "key cancels. A vs5.dat of more than 30 items gives its first 30.\n"
         "\n"
         "Options:\n"
         "  --quiet    print nothing but errors (the question too is left out)\n"
         "  --help     show this help and end\n"
         "  --version  show the version and end\n"
         "\n"
         "Files, in the current folder, found whatever the case of their names:\n"
         "  vs5.dat   the old items, 1230-byte records (read)\n"
         "  vs6.dat   the new items, 1469-byte records (written)\n"
         "\n"
         "Exit codes: 0 converted, 1 vs5.dat missing, 2 cancelled or a usage error,\n"
         "75 the board is open in an editor (try again later), other: the DOS number\n"
         "of a file error (3 path not found, 5 access denied, 101 disk write error).\n"
         "\n"
         "The shipped files of a new board are in " +
         std::string(common::ShippedFilesDir()) +
         ".\n"
         "Manual pages: vs5to6(1), vs6(1), vs6his(1), vsnews(1), vestamar(5).\n";
}

}  // namespace

int main(int argc, char** argv) {
  const common::CommandLine line = common::ReadCommandLine(argc, argv, {"help", "version", "quiet"});
  if (int code = 0; common::AnswerLongOptions(line, "vs5to6", Usage(), code)) return code;
  if (!line.switches.words().empty()) {
    const std::string word = common::SafeText(line.switches.words().front());
    std::fprintf(stderr, "vs5to6: unexpected argument '%s'; vs5to6 takes no switches ('vs5to6 --help')\n",
                 word.c_str());
    return common::kExitUsage;
  }

  platform::PrepareProcess();
  if (line.quiet) platform::Con().SetTextRoute(platform::TextRoute::Nowhere);
  return converter::ConverterMain();
}
