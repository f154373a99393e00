#include "history/age_lines.h"

#include <cstdio>

#include "platform/console/cells.h"
#include "platform/console/console.h"

namespace history {
namespace {

constexpr std::string_view kAgeText = "The # of days inbetween is = ";
constexpr uint8_t kLightGrey = 7;
constexpr size_t kChunk = 256 * 1024;

}  // namespace

// Without a full screen the console copies its text to stdout line by line,
// each line flushed and drawn into the screen cells. For the age lines that is
// millions of writes on a long history, so all but the lines that stay on the
// screen at the end go to stdout in large pieces: the same bytes (plain text
// in light grey needs no colour codes, on a terminal or not), and, since every
// earlier line has scrolled away by the end, the same screen.
AgeLines::AgeLines(uint64_t lineCount) {
  platform::Console& con = platform::Con();
  con.TextColor(kLightGrey);
  // A quiet run shows no age lines at all, not even in the screen cells.
  quiet_ = con.textRoute() == platform::TextRoute::Nowhere;
  const uint64_t onScreen = platform::kScreenRows;
  if (!con.IsFullScreen() && con.TextAttr() == kLightGrey && lineCount > onScreen) {
    direct_ = lineCount - onScreen;
    chunk_.reserve(kChunk + 64);
  }
}

AgeLines::~AgeLines() { FlushDirect(); }

void AgeLines::FlushDirect() {
  if (chunk_.empty()) return;
  // The console has flushed every line it was given, so this follows them.
  std::fwrite(chunk_.data(), 1, chunk_.size(), stdout);
  std::fflush(stdout);
  chunk_.clear();
}

void AgeLines::Show(int64_t age) {
  if (quiet_) return;
  if (shown_++ < direct_) {
    chunk_.append(kAgeText);
    chunk_.append(std::to_string(age));
    chunk_ += '\n';
    if (chunk_.size() >= kChunk) FlushDirect();
    return;
  }
  FlushDirect();
  platform::Console& con = platform::Con();
  con.Write(kAgeText);
  con.Write(static_cast<long>(age));
  con.WriteLn();
}

}  // namespace history
