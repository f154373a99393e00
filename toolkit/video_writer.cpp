// The direct video writer. Every screen of the editor is drawn through these
// stores into the screen's cells; the console only handles typed input and the
// cursor.
#include "toolkit/video_writer.h"

#include <cstddef>

#include "platform/console/cells.h"

namespace toolkit {
namespace {

constexpr size_t kScreenBytes = platform::kScreenColumns * platform::kScreenRows * 2;

// The stores do not clip at the row's end (text runs on into the next row), but
// a store outside the screen's cells would corrupt memory, so such a store is
// dropped. A caller's own buffer is trusted as the routines are.
struct Bounds {
  const uint8_t* begin = nullptr;
  const uint8_t* end = nullptr;
};

Bounds KnownBounds(const uint8_t* target) {
  const uint8_t* screen = platform::VideoMemory().data();
  if (target >= screen && target < screen + kScreenBytes) return {screen, screen + kScreenBytes};
  return {};
}

// The byte offset of cell (x, y) as a signed value, so that x or y of 0 shows as
// lying before the target.
long CellOffset(uint8_t columns, uint8_t x, uint8_t y, size_t index) {
  return ((static_cast<long>(y) - 1) * columns + (static_cast<long>(x) - 1) + static_cast<long>(index)) * 2;
}

bool Storable(const Bounds& bounds, const uint8_t* target, long offset) {
  if (bounds.begin == nullptr) return true;
  const long at = static_cast<long>(target - bounds.begin) + offset;
  return at >= 0 && at + 1 < static_cast<long>(bounds.end - bounds.begin);
}

template <class Store>
void ForEachCell(uint8_t* target, uint8_t columns, uint8_t x, uint8_t y, size_t count, Store store) {
  if (target == nullptr) return;
  const Bounds bounds = KnownBounds(target);
  for (size_t i = 0; i < count; ++i) {
    const long offset = CellOffset(columns, x, y, i);
    if (Storable(bounds, target, offset)) store(target + offset, i);
  }
}

}  // namespace

uint8_t*& ScreenTarget() {
  static uint8_t* target = platform::VideoMemory().data();
  return target;
}

void FastWrite(uint8_t* target, uint8_t columns, uint8_t x, uint8_t y, uint8_t attr, std::string_view text) {
  ForEachCell(target, columns, x, y, text.size(), [&](uint8_t* cell, size_t i) {
    cell[0] = static_cast<uint8_t>(text[i]);
    cell[1] = attr;
  });
}

void WriteAt(uint8_t x, uint8_t y, uint8_t attr, std::string_view text) {
  const std::string copy(text.substr(0, 80));
  FastWrite(ScreenTarget(), 80, x, y, attr, copy);
}

void WriteAtColours(uint8_t x, uint8_t y, uint8_t fg, uint8_t bg, std::string_view text) {
  WriteAt(x, y, platform::MakeAttribute(fg, bg), text);
}

std::string RepeatChar(uint8_t count, char ch) {
  if (count > 80) return std::string(1, ch);
  return std::string(count, ch);
}

void ClearArea(int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint8_t fg, uint8_t bg) {
  if (x2 > 80) x2 = 80;
  const uint8_t attr = platform::MakeAttribute(fg, bg);
  const std::string blanks = RepeatChar(static_cast<uint8_t>(x2 - x1 + 1), ' ');
  for (int y = y1; y <= y2; ++y) WriteAt(static_cast<uint8_t>(x1), static_cast<uint8_t>(y), attr, blanks);
}

namespace {

struct FrameChars {
  char topLeft, topRight, bottomLeft, bottomRight, horizontal, vertical;
};

FrameChars StyleChars(uint8_t style) {
  auto c = [](int code) { return static_cast<char>(code); };
  switch (style) {
    case 0: return {' ', ' ', ' ', ' ', ' ', ' '};
    case 1: return {c(0xDA), c(0xBF), c(0xC0), c(0xD9), c(0xC4), c(0xB3)};
    case 2: return {c(0xC9), c(0xBB), c(0xC8), c(0xBC), c(0xCD), c(0xBA)};
    case 3: return {c(0xD6), c(0xB7), c(0xD3), c(0xBD), c(0xC4), c(0xBA)};
    case 4: return {c(0xD5), c(0xB8), c(0xD4), c(0xBE), c(0xCD), c(0xB3)};
    default: {
      const char v = c(style);
      return {v, v, v, v, v, v};
    }
  }
}

}  // namespace

void DrawFrame(int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint8_t fg, uint8_t bg, uint8_t style) {
  const FrameChars f = StyleChars(style);
  const uint8_t attr = platform::MakeAttribute(fg, bg);
  auto at = [&](int x, int y, std::string_view s) {
    WriteAt(static_cast<uint8_t>(x), static_cast<uint8_t>(y), attr, s);
  };
  const std::string run = RepeatChar(static_cast<uint8_t>(x2 - x1 - 1), f.horizontal);
  at(x1, y1, std::string_view(&f.topLeft, 1));
  at(x1 + 1, y1, run);
  at(x2, y1, std::string_view(&f.topRight, 1));
  for (int y = y1 + 1; y <= y2 - 1; ++y) {
    at(x1, y, std::string_view(&f.vertical, 1));
    at(x2, y, std::string_view(&f.vertical, 1));
  }
  at(x1, y2, std::string_view(&f.bottomLeft, 1));
  at(x1 + 1, y2, run);
  at(x2, y2, std::string_view(&f.bottomRight, 1));
}

void DrawFilledFrame(int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint8_t fg, uint8_t bg, uint8_t style) {
  DrawFrame(x1, y1, x2, y2, fg, bg, style);
  ClearArea(static_cast<int16_t>(x1 + 1), static_cast<int16_t>(y1 + 1), static_cast<int16_t>(x2 - 1),
            static_cast<int16_t>(y2 - 1), fg, bg);
}

}  // namespace toolkit
