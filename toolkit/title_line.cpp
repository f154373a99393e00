// The two rows at the top of every screen: a bar with the close mark and the
// program's name, and the instruction of the current screen below it.

#include "toolkit/title_line.h"

#include "common/version.h"
#include "platform/console/cells.h"
#include "toolkit/screen_parts.h"

namespace toolkit {

void ShowTitleLine(std::string_view text) {
  using namespace parts;
  FillRows(1, 1, kStatusAttr);
  Put(1, 1, kStatusAttr, "[");
  Put(2, 1, 0x72, std::string(1, kCloseMark));
  Put(3, 1, kStatusAttr, "]");
  PutCentred(1, platform::kScreenColumns, 1, kStatusAttr, "Vestamar News Editor " VESTAMAR_VERSION);
  FillRows(2, 2, kInstructionAttr);
  PutCentred(1, platform::kScreenColumns, 2, kInstructionAttr, text);
}

}  // namespace toolkit
