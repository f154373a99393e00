// The text on a screen of cells, for assertions on what a routine drew.
#pragma once

#include <string>
#include <string_view>

#include "platform/console/cells.h"

namespace support {

// The characters of row y, columns x1 to x2 (screen cells, from 1).
inline std::string RowOf(const platform::CellBuffer& cells, int y, int x1 = 1, int x2 = platform::kScreenColumns) {
  std::string s;
  for (int x = x1; x <= x2; ++x) s += static_cast<char>(cells.Char(x, y));
  return s;
}

// Whether the text stands whole on one of the rows.
inline bool ScreenHolds(const platform::CellBuffer& cells, std::string_view text) {
  for (int y = 1; y <= platform::kScreenRows; ++y)
    if (RowOf(cells, y).find(text) != std::string::npos) return true;
  return false;
}

}  // namespace support
