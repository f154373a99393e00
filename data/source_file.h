// What the builders of the shipped data files have in common: they read a
// readable source line by line, refuse anything doubtful with a message naming
// the source and the line, and write the binary file only from a sound source.
#pragma once

#include <fstream>
#include <iostream>
#include <string>

namespace data {

// A fault in the source; the message names it.
struct BadInput {
  std::string message;
};

inline std::string Trim(const std::string& s) {
  const size_t b = s.find_first_not_of(" \t\r");
  if (b == std::string::npos) return {};
  const size_t e = s.find_last_not_of(" \t\r");
  return s.substr(b, e - b + 1);
}

// Hands every line with its number (from 1) to `take`; a BadInput it throws
// comes back out with "<source>:<line>: " in front.
template <typename TakeLine>
void ReadSourceLines(std::istream& in, const std::string& sourceName, TakeLine take) {
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    try {
      take(line, number);
    } catch (const BadInput& e) {
      throw BadInput{sourceName + ":" + std::to_string(number) + ": " + e.message};
    }
  }
}

// The main of a builder: `tool source output`. `build` reads the open source
// (named by argv[1]) and writes the output (argv[2]); it returns an empty string
// or the one-line reason why the output could not be written, and throws
// BadInput for a fault in the source. Exit codes: 0 done, 1 failed, 2 usage.
template <typename Build>
int RunBuilder(int argc, char** argv, const std::string& tool, const std::string& usage, Build build) {
  if (argc != 3) {
    std::cerr << "usage: " << tool << " " << usage << "\n";
    return 2;
  }
  std::ifstream in(argv[1]);
  if (!in) {
    std::cerr << tool << ": cannot read " << argv[1] << "\n";
    return 1;
  }
  try {
    const std::string error = build(in, std::string(argv[1]), std::string(argv[2]));
    if (!error.empty()) {
      std::cerr << tool << ": " << error << "\n";
      return 1;
    }
  } catch (const BadInput& e) {
    std::cerr << tool << ": " << e.message << "\n";
    return 1;
  }
  return 0;
}

}  // namespace data
