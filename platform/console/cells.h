// The text video memory of the PC: 80 x 25 cells, each a character byte (code
// page 437) followed by an attribute byte, in the layout of the colour text
// memory at B800h. Everything on screen is drawn into this buffer; a backend
// shows it (or not).
#pragma once

#include <array>
#include <cstdint>

namespace platform {

constexpr int kScreenColumns = 80;
constexpr int kScreenRows = 25;

struct CellBuffer {
  std::array<uint8_t, kScreenColumns * kScreenRows * 2> bytes{};

  // Cells are (column, row), both counted from 1; no clipping is done here.
  static constexpr int Offset(int x, int y) { return ((y - 1) * kScreenColumns + (x - 1)) * 2; }
  uint8_t Char(int x, int y) const { return bytes[Offset(x, y)]; }
  uint8_t Attr(int x, int y) const { return bytes[Offset(x, y) + 1]; }
  void Set(int x, int y, uint8_t ch, uint8_t attr) {
    bytes[Offset(x, y)] = ch;
    bytes[Offset(x, y) + 1] = attr;
  }
  uint8_t* data() { return bytes.data(); }
};

// The one screen of the process.
CellBuffer& VideoMemory();

}  // namespace platform
