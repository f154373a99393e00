// What the three programs tell a Unix user about themselves: the GNU-style long
// options (--help, --version, --quiet) beside the DOS switches, the version, and
// where the installed copies of the shipped files are.
//
// A word that begins with "--" has "-" as its second character, which no DOS
// switch letter is, so the long options never change what a DOS command line
// means; they are taken out before the switches are read.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "common/switches.h"

namespace common {

struct CommandLine {
  bool help = false;
  bool version = false;
  bool quiet = false;
  std::string unknown;    // the first long option the program does not know
  Switches switches{""};  // the DOS command line, the long options left out
};

// The long options of argv[1..]; `known` lists those the program takes
// ("help", "version", "quiet"), any other one lands in `unknown`.
CommandLine ReadCommandLine(int argc, char** argv, std::initializer_list<std::string_view> known);

// The project's version (common/version.h).
std::string_view ProjectVersion();
// The folder of the installed config.dat and vs6.hlp, with a trailing "/".
std::string_view ShippedFilesDir();
// How to start a board in the current folder, as lines for a message after a
// missing or damaged shipped file: "<program>: to start a new board here, copy
// the shipped files:" and the cp command, two lines of it (the first ended by
// a backslash) where one would be wider than 80 columns.
std::vector<std::string> ShippedFilesHint(std::string_view program, std::string_view dir = ShippedFilesDir());

// The answers to the long options: --version and --help on stdout (exit 0),
// an unknown one in one line on stderr (exit 2). `usage` is the program's
// --help text.
int PrintVersion(std::string_view program);
// The line --version prints: "vs6 (Vestamar for Unix) 6.22" and a line end.
std::string VersionLine(std::string_view program);
int PrintHelp(std::string_view usage);
int PrintUnknownOption(std::string_view program, std::string_view option);

// The long options in the order a program answers them: an unknown one first
// (nothing else is done), then --help, then --version. The exit code when the
// run ends there.
bool AnswerLongOptions(const CommandLine& line, std::string_view program, std::string_view usage, int& exitCode);

}  // namespace common
