// The vsnews command line read into words and options, before any command
// looks at it. Global options may stand anywhere; which command options a
// command takes is its own table entry's business.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace scripting {

// The command options, as flags: what a command takes, and what was given.
enum Opt : unsigned {
  kJson = 1,
  kWrap = 2,
  kHeader = 4,
  kColours = 8,
  kAt = 16,
  kItem = 32,
  kOutput = 64,
  kUrl = 128,
  kTitle = 256,
  kFeed = 512,
  kFormat = 1024,
  kSince = 2048,
  kIfNone = 4096,
  kDropfile = 8192,
  kCaller = 16384,
  kCharset = 32768,
  kIdle = 65536,
  kKeepControlCodes = 131072,
};
// "--json" for kJson, and so on.
std::string_view OptionName(Opt flag);

struct Args {
  std::string dir;
  std::string database;
  double wait = 0;
  bool help = false, version = false, json = false, wrap = false, keepControlCodes = false;
  std::optional<std::string> header, colours, at, item, output, url, title, feed, format, since, ifNone;
  std::optional<std::string> dropfile, caller, charset, idle;
  unsigned given = 0;                   // the command options given
  std::vector<std::string> positional;  // the command and its arguments
};

struct UsageError {
  std::string message;
};

std::variant<Args, UsageError> ParseArgs(const std::vector<std::string>& args);

struct Colours {
  uint8_t header, line, text, back;
};
// "H,L,T,B"; the error names the fault.
std::variant<Colours, std::string> ParseColours(const std::string& text);

// "1 second", "2.5 seconds".
std::string Seconds(double s);

}  // namespace scripting
