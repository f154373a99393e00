// vsnews: the news table from scripts.
#include <unistd.h>

#include <iostream>
#include <string>
#include <vector>

#include "platform/process_start.h"
#include "scripting/vsnews.h"

int main(int argc, char** argv) {
  platform::PrepareProcess();
  std::ios::sync_with_stdio(false);
  std::vector<std::string> args(argv + 1, argv + argc);
  const int code =
      scripting::RunVsnews(args, {std::cin, std::cout, std::cerr, isatty(0) == 1, STDIN_FILENO, STDOUT_FILENO});
  // Output is buffered, so a full disk may show only at this flush. A code that already tells of a
  // failure is kept; just 0 turns into kRefused.
  std::cout.flush();
  if (!std::cout) {
    std::cerr << "vsnews: could not write the output\n";
    return code == 0 ? scripting::kRefused : code;
  }
  return code;
}
