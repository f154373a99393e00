// One entry of the vsnews command table (vsnews_commands.cpp): what the
// command is called, what it takes, its help and the function that runs it.
#pragma once

#include <string_view>

namespace scripting {

class Session;

struct Command {
  std::string_view name;
  unsigned options;  // the Opt flags it takes
  int minArgs, maxArgs;
  int numbers;  // how many of its first arguments are item numbers
  std::string_view synopsis;
  std::string_view about;
  int (*run)(Session&);
  bool needsBoard = true;  // config.dat must be there before anything is done
};

}  // namespace scripting
