/*
 * Sorts a program's arguments into long options and DOS-style words, and prints the replies to
 * those options. ReadCommandLine fills a CommandLine, and AnswerLongOptions turns it into output
 * and an exit code. A caller goes on to line.switches only when that returns false. --quiet is
 * merely recorded here, so acting on it is left to the caller.
 */
#include "common/program_info.h"

#include <cstdio>

#include "common/version.h"
#include "platform/message_lines.h"
#include "platform/safe_text.h"

// The build sets it; the default serves a build by hand.
#ifndef VESTAMAR_SHIPPED_DIR
#define VESTAMAR_SHIPPED_DIR "/usr/local/share/vestamar"
#endif

namespace common {

CommandLine ReadCommandLine(int argc, char** argv, std::initializer_list<std::string_view> known) {
  CommandLine line;
  std::string tail;
  for (int i = 1; i < argc; ++i) {
    const std::string_view word(argv[i]);
    // A bare "--" enters here too, with an empty name: it does not end the options, and counts as
    // unknown unless `known` lists an empty name.
    if (word.size() >= 2 && word.substr(0, 2) == "--") {
      const std::string_view name = word.substr(2);
      bool isKnown = false;
      for (std::string_view k : known) isKnown = isKnown || k == name;
      if (!isKnown) {
        if (line.unknown.empty()) line.unknown = std::string(word);
      } else if (name == "help") {
        line.help = true;
      } else if (name == "version") {
        line.version = true;
      } else if (name == "quiet") {
        line.quiet = true;
      }
      continue;
    }
    // Switches cuts the tail at blanks again, so one quoted argument "a b" becomes two words and
    // an empty argument vanishes.
    if (!tail.empty()) tail += ' ';
    tail += word;
  }
  line.switches = Switches(tail);
  return line;
}

std::string_view ProjectVersion() { return VESTAMAR_VERSION; }

std::string_view ShippedFilesDir() { return VESTAMAR_SHIPPED_DIR "/"; }

std::vector<std::string> ShippedFilesHint(std::string_view program, std::string_view folder) {
  const std::string dir(folder);
  std::vector<std::string> lines{std::string(program) + ": to start a new board here, copy the shipped files:"};
  const std::string command = "  cp " + dir + "config.dat " + dir + "vs6.hlp .";
  // Each folder character counts twice: the 26 of "/usr/local/share/vestamar/" give 5 + 26 + 11 +
  // 26 + 9 = 77 columns, one line; 28 would give 81 and split.
  if (command.size() <= platform::kMessageColumns) {
    lines.push_back(command);
  } else {
    lines.push_back("  cp " + dir + "config.dat \\");
    lines.push_back("     " + dir + "vs6.hlp .");
  }
  return lines;
}

std::string VersionLine(std::string_view program) {
  return std::string(program) + " (Vestamar for Unix) " + std::string(ProjectVersion()) + "\n";
}

int PrintVersion(std::string_view program) {
  const std::string line = VersionLine(program);
  std::fwrite(line.data(), 1, line.size(), stdout);
  // stdout may be buffered, so a failed write can first show at the flush.
  return std::fflush(stdout) == 0 ? 0 : 1;
}

int PrintHelp(std::string_view usage) {
  std::fwrite(usage.data(), 1, usage.size(), stdout);
  return std::fflush(stdout) == 0 ? 0 : 1;
}

int PrintUnknownOption(std::string_view program, std::string_view given) {
  const std::string option = platform::SafeText(given);
  std::fprintf(stderr, "%.*s: unknown option '%.*s'; '%.*s --help' lists the options\n",
               static_cast<int>(program.size()), program.data(), static_cast<int>(option.size()), option.data(),
               static_cast<int>(program.size()), program.data());
  return 2;
}

// When this returns false, exitCode is left unset.
bool AnswerLongOptions(const CommandLine& line, std::string_view program, std::string_view usage, int& exitCode) {
  if (!line.unknown.empty()) {
    exitCode = PrintUnknownOption(program, line.unknown);
  } else if (line.help) {
    exitCode = PrintHelp(usage);
  } else if (line.version) {
    exitCode = PrintVersion(program);
  } else {
    return false;
  }
  return true;
}

}  // namespace common
