/*
 * Builds the screen buffer on first use, with every byte zero.
 */
#include "platform/console/cells.h"

namespace platform {

CellBuffer& VideoMemory() {
  static CellBuffer cells;
  return cells;
}

}  // namespace platform
