/*
 * Keeps the vsnews command table and prints help from it. A row joins a command's name, the option
 * flags it takes, its help texts and the function that runs it, so lookup, the general help and a
 * command's own help all draw on the same data. FindCommand turns a word into a row, and
 * CommandHelp picks the option lines to print by that row's flags. Help is a row itself and goes
 * back through FindCommand for the command it is asked about.
 */
#include "scripting/vsnews_commands.h"

#include <ostream>

#include "scripting/board_command.h"
#include "scripting/bulletin_command.h"
#include "scripting/door_command.h"
#include "scripting/feed_command.h"
#include "scripting/read_commands.h"
#include "scripting/vsnews_args.h"
#include "scripting/vsnews_session.h"
#include "scripting/write_commands.h"

namespace scripting {
namespace {

// Row order is the order in which GeneralHelp prints the commands. The flags are or-ed bits of
// Opt: edit has kHeader | kColours | kWrap, 4 + 8 + 2 = 14, and takes nothing else. Edit, Delete,
// Move and Import read words from positional without looking at its size, so the words they need
// must be known to be there before the function is called. The help texts end without a newline,
// because CommandHelp adds the blank line that follows.
constexpr Command kCommands[] = {
    {"list", kJson, 0, 0, 0, "list [--json]",
     "One line per item: number, date, colours (header,line,text,background),\nheader.", List},
    {"show", kJson, 1, 1, 1, "show N [--json]", "Item N: its header, then its text, trailing blank lines left out.",
     Show},
    {"add", kHeader | kColours | kAt | kWrap, 0, 1, 0,
     "add [--header TEXT] [--colours H,L,T,B] [--at N] [--wrap] [FILE|-]",
     "A new item from FILE (or standard input): the first line is the header unless\n"
     "--header is given, the rest (at most 18 lines of at most 76 characters) its\n"
     "text. It is stored as the editor stores a saved item: dated today, placed by\n"
     "the justification of config.dat, and recorded in vs6his.dat when the history\n"
     "option is on. --at N puts it at number N (the items from N on move down one);\n"
     "without it the item comes last. Its colours are the item's before it (or\n"
     "yellow on black for the first) unless --colours gives them. An item with no\n"
     "header and no text is refused.",
     Add},
    {"edit", kHeader | kColours | kWrap, 1, 2, 1, "edit N [--header TEXT] [--colours H,L,T,B] [--wrap] [FILE|-]",
     "Changes item N. With FILE (or - for standard input) its text is replaced and\n"
     "stored as the editor stores it (dated, justified, recorded); the first line is\n"
     "the header unless --header is given. Without FILE only the header and the\n"
     "colours given change.",
     Edit},
    {"delete", 0, 1, 1, 1, "delete N", "Removes item N; the items after it move up one.", Delete},
    {"move", 0, 2, 2, 2, "move N M", "Moves item N to number M; the items between close up. Nothing else\nchanges.",
     Move},
    {"export", kJson, 0, 0, 0, "export [--json]",
     "The whole table as one JSON document (every field of every record), on\nstandard output.", Export},
    {"import", kKeepControlCodes, 1, 1, 0, "import [--keep-control-codes] FILE|-",
     "Replaces vs6.dat by the table of an export document. The document is checked\n"
     "whole first; with any fault nothing is written and every bad field is named.\n"
     "Text that stands for a control code (U+0000, or a glyph of codes 1 to 30 such\n"
     "as U+2190) is refused, as add refuses it, unless --keep-control-codes is given:\n"
     "for a table that holds such codes already, exported and imported again.",
     Import},
    {"html", kItem | kOutput | kFeed, 0, 0, 0, "html [--item N] [--feed URL] [--output FILE]",
     "The bulletin as one self-contained web page (no script, nothing loaded from\n"
     "elsewhere): each item as its ANSI bulletin screen shows it. config.dat gives\n"
     "the line character and the prompt. --feed URL names the board's Atom feed in\n"
     "the page's head, for browsers and feed readers to find.",
     Html},
    {"feed", kUrl | kTitle | kOutput, 0, 0, 0, "feed --url URL [--title TEXT] [--output FILE]",
     "The items as an Atom feed for feed readers: one entry per dated item, its\n"
     "header as the title, its date as the time it was updated (midnight UTC), its\n"
     "text line for line (preformatted HTML), and a link to the item on the page of\n"
     "vsnews html. --url is that page's address and is needed: the feed's id and\n"
     "the entries' links and ids are made from it. An item with no date is left\n"
     "out, and said on standard error.",
     Feed},
    {"bulletin", kFormat | kSince | kItem | kIfNone, 0, 0, 0,
     "bulletin [--format F] [--since DATE] [--item N] [--if-none TEXT]",
     "The bulletin of the chosen items on standard output, as the board sends it\n"
     "to its callers: the bytes that vs6 /W writes to the bulletin file of that\n"
     "format for a table of only those items, in their order, with the settings\n"
     "of config.dat. --since picks the items dated on or after DATE (an item with\n"
     "no date is not picked), --item one item; given both, the item only when it\n"
     "is dated on or after DATE. With no item picked nothing is written and the\n"
     "exit code is 0, or --if-none writes its one line. Each item's page ends as\n"
     "vs6 ends it for the board of vestamar.toml (see vsnews board).",
     Bulletin},
    {"board", 0, 0, 0, 0, "board",
     "The board software that the bulletins are written for, as vestamar.toml in\n"
     "the board's folder names it (board = \"NAME\"), or the DOS boards when there\n"
     "is no such file; where that came from, and what ends each item's page for\n"
     "that board. The boards: dos, synchronet, mystic, wwiv, enigma, vision3 and\n"
     "talisman.",
     Board},
    {"door", kDropfile | kCaller | kFormat | kCharset | kIdle | kIfNone, 0, 0, 0,
     "door [OPTIONS] --dropfile FILE|--caller NAME",
     "The news a caller has not seen, for a board to run as a door at logon: the\n"
     "items dated on or after the caller's last call (every item at a first call),\n"
     "one at a time, each drawn as the bulletin draws it and followed by a wait\n"
     "for the caller's Return on standard input; Q ends at once, and so do the end\n"
     "of the input (a hang-up) and the idle limit. No board code is sent. The\n"
     "caller comes from the board's drop file (DOOR32.SYS, DOOR.SYS, CHAIN.TXT or\n"
     "DORINFO1.DEF: its record number, else its name, and its terminal), or from\n"
     "--caller. Each caller's last call is kept in vsnews-calls.dat, recorded only\n"
     "after the items were shown, as far as they were. With nothing new nothing\n"
     "is shown, or the line of --if-none, and the exit code is 0.",
     Door},
    {"help", 0, 0, 1, 0, "help [COMMAND]", "This text, or a command's own.", Help, false},
};

// Printed by both GeneralHelp and CommandHelp. The text brings its own last newline, so the
// callers add just the one that makes a blank line; without it here the exit codes would follow
// with no gap.
constexpr std::string_view kGlobalOptions =
    "Options for every command:\n"
    "  -C DIR            work on the board in DIR instead of the current folder\n"
    "  --database FILE   the news database instead of vs6.dat (a missing one is\n"
    "                    empty)\n"
    "  --wait SECONDS    wait that long for an editor to let go of the board\n"
    "                    (writes only)\n"
    "  -h, --help        this text, or a command's own with `vsnews COMMAND --help`\n"
    "  -V, --version     the program and its version\n";

// The numbers are typed out here and not made from constants such as kLocked or
// kStoredWithoutHistory that the session returns, so a constant that changes its value needs this
// text changed with it.
constexpr std::string_view kExitCodes =
    "Exit codes: 0 done, 1 refused input or a failed write (nothing changed),\n"
    "2 usage, 74 the item was stored but its history record could not be written\n"
    "(do not run it again), 75 the board is open in an editor or another write\n"
    "(try again later).\n";

}  // namespace

// The name must match whole and in the same case: neither "del" nor "Delete" finds "delete". An
// unknown or empty word gives null, which the caller must test for. The row belongs to the
// constant table, so the pointer stays good and nobody frees it.
const Command* FindCommand(std::string_view name) {
  // The loop variable has to be a reference: the address of a copy would point at nothing once the
  // function returned.
  for (const Command& c : kCommands) {
    if (c.name == name) return &c;
  }
  return nullptr;
}

void GeneralHelp(std::ostream& out) {
  out << "Usage: vsnews [-C DIR] [--database FILE] [--wait SECONDS] COMMAND [ARGS]\n\n"
         "The news table of a Vestamar board from scripts. Text is UTF-8 in and out\n"
         "and is stored in code page 437. Commands:\n";
  // A synopsis starts with the command's name but leaves out the program's, so "vsnews " is put
  // before it here and in CommandHelp. A row added to the table shows up here with no further
  // work.
  for (const Command& c : kCommands) out << "  vsnews " << c.synopsis << "\n";
  out << "\n" << kGlobalOptions << "\n" << kExitCodes << "\nSee vsnews(1) for more.\n";
}

// Takes a row and not a name, so the caller has already dealt with an unknown command.
void CommandHelp(std::ostream& out, const Command& c) {
  out << "Usage: vsnews " << c.synopsis << "\n\n" << c.about << "\n\n";
  struct OptionHelp {
    Opt flag;
    std::string_view text;
  };
  // Option lines come out in the order of this list, not in that of the synopsis or of Opt. Each
  // flag of Opt has an entry now; a new flag without one would be accepted in a command's row yet
  // stay silently absent from its help, so both places change together.
  static constexpr OptionHelp kOptionHelp[] = {
      {kJson, "  --json            JSON for jq and friends\n"},
      {kHeader, "  --header TEXT     the header (at most 70 characters)\n"},
      {kColours, "  --colours H,L,T,B header, separator line and text colour 0-15, background 0-7\n"},
      {kAt, "  --at N            the new item's number\n"},
      {kWrap, "  --wrap            wrap lines longer than 76 characters at spaces\n"},
      {kFormat, "  --format F        ans (ANSI, the default), avt (AVATAR) or asc (plain ASCII)\n"},
      {kSince, "  --since DATE      the items dated on or after DATE, given as YYYY-MM-DD\n"},
      {kItem, "  --item N          item N only\n"},
      {kIfNone, "  --if-none TEXT    the line written (ended CR LF) when no item is picked\n"},
      {kKeepControlCodes, "  --keep-control-codes  store the control codes the document holds\n"},
      {kUrl, "  --url URL         the board's web page, an absolute URL (needed)\n"},
      {kTitle, "  --title TEXT      the feed's title (News unless given)\n"},
      {kFeed, "  --feed URL        the address of the board's Atom feed\n"},
      {kOutput, "  --output FILE     write to FILE (replaced whole), not to standard output\n"},
      {kDropfile, "  --dropfile FILE   the drop file the board wrote for this call\n"},
      {kCaller,
       "  --caller NAME     the caller's name, where the board gives it on the command\n"
       "                    line (the terminal is ANSI unless --format says)\n"},
      {kCharset,
       "  --charset C       cp437 (the default) or utf-8, for a board that copies a\n"
       "                    door's output unchanged to callers in UTF-8\n"},
      {kIdle, "  --idle S          end after S seconds without a key (1 to 86400, default 300)\n"},
  };
  for (const OptionHelp& o : kOptionHelp) {
    // Each entry's flag is a single bit, so the test asks for just that option. For show, whose
    // flags are 1, only the --json line passes; for move, whose flags are 0, none does, and the
    // help goes straight from the description to the global options.
    if (c.options & o.flag) out << o.text;
  }
  // A command that works without a board, as help does, has no use for the folder, database and
  // wait options or for the exit codes of a write, so its help ends before them.
  if (c.needsBoard) out << "\n" << kGlobalOptions << "\n" << kExitCodes;
}

// Help that was asked for is a result and goes to the output stream with kDone. An unknown command
// is a usage error instead, told on stderr.
int Help(Session& s) {
  const std::vector<std::string>& words = s.args().positional;
  // The first word is "help" itself, so the command asked about is the second: "help add" gives
  // two words and looks up "add", while a bare "help" gives one and prints the general text.
  if (words.size() < 2) {
    GeneralHelp(s.out());
    return kDone;
  }
  const Command* c = FindCommand(words[1]);
  if (!c) return s.Usage("unknown command \"" + words[1] + "\"");
  CommandHelp(s.out(), *c);
  return kDone;
}

}  // namespace scripting
