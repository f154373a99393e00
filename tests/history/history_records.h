// History records as raw bytes, built field by field for the tests.
#pragma once

#include <cstdint>
#include <string>

namespace vstest {

// One 77-byte record. The bytes behind the event text are `filler`, so a test
// can see whether a record passed through byte for byte.
inline std::string HistoryRecord(unsigned day, unsigned month, unsigned year, const std::string& event,
                                 char filler = '\0') {
  std::string r;
  for (const unsigned v : {day, month, year}) {
    r += static_cast<char>(v & 0xFF);
    r += static_cast<char>(v >> 8);
  }
  r += static_cast<char>(event.size());
  r += event;
  r.resize(77, filler);
  return r;
}

}  // namespace vstest
