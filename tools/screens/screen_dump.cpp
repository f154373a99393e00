/*
 * Turns the screen's cell memory unchanged into a byte string, which then replaces the file at the
 * given path.
 */
#include "tools/screens/screen_dump.h"

#include <fstream>

namespace screens {

std::string ScreenDump(const platform::CellBuffer& cells) {
  static_assert(sizeof(cells.bytes) == kScreenDumpSize);
  return std::string(reinterpret_cast<const char*>(cells.bytes.data()), cells.bytes.size());
}

bool WriteScreenDump(const std::string& path, const platform::CellBuffer& cells) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  const std::string dump = ScreenDump(cells);
  out.write(dump.data(), static_cast<std::streamsize>(dump.size()));
  // Close before the test: buffered bytes may be written only here, and a full disk then sets the
  // fail state.
  out.close();
  return static_cast<bool>(out);
}

}  // namespace screens
