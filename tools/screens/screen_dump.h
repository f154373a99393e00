// DOS screen dumps: the text screen as the .BIN files of the PC world hold it,
// 80 x 25 pairs of character and attribute bytes (4000 bytes, no header), the
// layout of the colour text memory. ansilove renders them; its -i switch reads
// attribute bit 7 as a bright background, as the editor sets the screen.
#pragma once

#include <string>
#include <string_view>

#include "platform/console/cells.h"

namespace screens {

constexpr size_t kScreenDumpSize = platform::kScreenColumns * platform::kScreenRows * 2;

std::string ScreenDump(const platform::CellBuffer& cells);
// Writes the dump to the file; false when it could not be written whole.
bool WriteScreenDump(const std::string& path, const platform::CellBuffer& cells);

}  // namespace screens
