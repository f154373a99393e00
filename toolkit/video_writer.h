// The direct video writer: stores characters and attributes straight into the
// text video memory (platform::VideoMemory) instead of going through the console.
// Adapter detection picks the memory and whether stores must wait for a display
// retrace (a CGA, to keep it free of snow).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace toolkit {

// Module state, set by DetectVideo.
struct VideoWriterState {
  uint8_t* VideoBase = nullptr;     // start of the text memory
  uint8_t* ScreenTarget = nullptr;  // where WriteAt and everything on it store
  uint8_t SnowCheck = 0;            // 1: every store waits for a retrace
  uint8_t ColourScreen = 0;         // 0 in mode 7, 1 otherwise
};
VideoWriterState& VideoWriter();

// What the video BIOS and the CGA status port tell. The real machine here is a
// terminal, which answers as a VGA in colour mode 3; tests put in their own.
class VideoAdapter {
 public:
  virtual ~VideoAdapter() = default;
  virtual uint8_t VideoMode() { return 3; }
  virtual bool AnswersVgaStateQuery() { return true; }       // int 10h AX=1C00h
  virtual bool AnswersVgaAddressing() { return true; }       // int 10h AX=1200h BL=32h
  virtual bool ChangesEgaInformation() { return true; }      // int 10h AH=12h BL=10h
  virtual uint8_t StatusPort() { return 0x08; }              // port 3DAh: bit 3 vertical retrace
  // Where the text memory lies for a mode: mode 7 (monochrome) or the others.
  virtual uint8_t* MonoMemory();
  virtual uint8_t* ColourMemory();
};
void SetVideoAdapter(VideoAdapter* adapter);  // nullptr: the built-in one
VideoAdapter& CurrentVideoAdapter();

// Low-level stores; x, y from 1, columns cells per row, no clipping.
void FastWrite(uint8_t* target, uint8_t columns, uint8_t x, uint8_t y, uint8_t attr, std::string_view text);
void FastWriteChars(uint8_t* target, uint8_t columns, uint8_t x, uint8_t y, std::string_view text);
void FastAttr(uint8_t* target, uint8_t columns, uint8_t x, uint8_t y, uint8_t attr, uint16_t count);

// Screen routines on ScreenTarget, 80 cells per row, screen cells.
void WriteAt(uint8_t x, uint8_t y, uint8_t attr, std::string_view text);  // at most 80 characters
void WriteAtColours(uint8_t x, uint8_t y, uint8_t fg, uint8_t bg, std::string_view text);
constexpr uint8_t CellAttr(uint8_t fg, uint8_t bg) { return static_cast<uint8_t>(fg | (bg << 4)); }
std::string RepeatChar(uint8_t count, char ch);  // a count above 80 gives one copy
void ClearArea(int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint8_t fg, uint8_t bg);
void DrawFrame(int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint8_t fg, uint8_t bg, uint8_t style);
void DrawFilledFrame(int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint8_t fg, uint8_t bg, uint8_t style);

bool IsEgaOrVga();
void DetectVideo();
void InitVideoWriter();

}  // namespace toolkit
