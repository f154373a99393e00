// vs6his: lists, prints and purges the history file vs6his.dat in the current
// directory. /W listing files, /P printout, /Dxx purge of entries older than
// xx days. The long options are answered before anything is read or written.
#include <string>

#include "common/program_info.h"
#include "history/history_driver.h"
#include "platform/console/console.h"
#include "platform/process_start.h"

namespace {

// Builds the whole --help text as one string. The literals before the first + are joined at
// compile time; the shipped files' directory is put in at run time, which is why the result is a
// std::string and not a constant.
std::string Usage() {
  return "Usage: vs6his [/W] [/P] [/Dxx] [--quiet]\n"
         "       vs6his --help | --version\n"
         "\n"
         "The history processor of Vestamar for Unix: works on vs6his.dat, the history\n"
         "that vs6 keeps in the current folder. With several switches the purge runs\n"
         "first, then the listing files, then the printout.\n"
         "\n"
         "DOS switches (a switch may also begin with -, its letter in either case):\n"
         "  /W         write the listing files NEWSHIS.ANS, NEWSHIS.AVT and NEWSHIS.ASC\n"
         "  /P         print the history (through the spooler, lp)\n"
         "  /Dxx       delete the entries more than xx days old, xx from 10 to 360\n"
         "  /? and any other letter show the usage text (with no job: exit code 2)\n"
         "\n"
         "Options:\n"
         "  --quiet    print nothing but errors (no age lines, no \"Size : N\"), for cron\n"
         "  --help     show this help and end\n"
         "  --version  show the version and end\n"
         "\n"
         "Files, in the current folder, found whatever the case of their names:\n"
         "  vs6his.dat   the history (read; rewritten by /D)\n"
         "  .vs6his.dat.XXXXXX   the purge's scratch file, gone when the purge ends\n"
         "               (a file of yours called temp.dat is never touched)\n"
         "  NEWSHIS.ANS, NEWSHIS.AVT, NEWSHIS.ASC   the listings\n"
         "\n"
         "Exit codes: 0 done (also /? alone), 1 /D value not between 10 and 360,\n"
         "2 vs6his.dat missing, no job given (/W, /P or /Dxx) or an unknown option,\n"
         "other: the DOS number of a file error (3 path not found, 5 access denied).\n"
         "\n"
         "The shipped files of a new board are in " +
         std::string(common::ShippedFilesDir()) +
         ".\n"
         "Manual pages: vs6his(1), vs6(1), vs5to6(1), vsnews(1), vestamar(5).\n";
}

}  // namespace

int main(int argc, char** argv) {
  // The names are given without their dashes and are the same three that Usage() lists under
  // Options.
  const common::CommandLine line = common::ReadCommandLine(argc, argv, {"help", "version", "quiet"});
  // A true answer ends the run here with the value in code, so neither the process setup nor any
  // job starts. Usage() is an ordinary argument, so its text is built on every run, even when no
  // help is asked for.
  if (int code = 0; common::AnswerLongOptions(line, "vs6his", Usage(), code)) return code;

  platform::PrepareProcess();
  // This has to precede the jobs, whose age lines and "Size : " go through the same console.
  // Errors still show because their functions set a route of their own: with /P --quiet, a failed
  // print job still reaches ShowHistoryError(3) and is told on stderr.
  if (line.quiet) platform::Con().SetTextRoute(platform::TextRoute::Nowhere);
  // Only the DOS switches are passed on, and the result becomes the exit code.
  return history::HistoryProcessorMain(line.switches);
}
