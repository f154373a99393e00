/*
 * Joins the pieces with fixed punctuation, looking up the reason text from the same DOS error
 * number that it prints.
 */
#include "common/file_error.h"

#include "platform/files.h"

namespace common {

std::string FileErrorLine(std::string_view action, std::string_view fileName, int dosError) {
  std::string line(action);
  line += ' ';
  line += fileName;
  line += ": ";
  line += platform::DosErrorText(dosError);
  line += " (DOS error ";
  line += std::to_string(dosError);
  line += ')';
  return line;
}

}  // namespace common
