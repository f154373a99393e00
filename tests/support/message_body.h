// The programs' messages come in lines of 80 columns, each starting with the
// program's name ("vs6: ", "vsnews import: "). A test that looks for what a
// message says reads it back as the one text it holds, wherever its lines
// were broken.
#pragma once

#include <regex>
#include <string>
#include <string_view>

namespace support {

// Every line of `output` without its program's name, joined by one blank.
inline std::string MessageBody(std::string_view output) {
  static const std::regex prefix("^(vs6|vs6his|vs5to6|vsnews( [a-z]+)?): ");
  std::string body;
  size_t at = 0;
  while (at < output.size()) {
    size_t end = output.find('\n', at);
    if (end == std::string_view::npos) end = output.size();
    const std::string line = std::regex_replace(std::string(output.substr(at, end - at)), prefix, "",
                                                std::regex_constants::format_first_only);
    if (!body.empty()) body += ' ';
    body += line;
    at = end + 1;
  }
  return body;
}

}  // namespace support
