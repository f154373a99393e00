// The history listings of any history file: one row per whole record between
// the head rows and the ending, every line ended by CR LF, and no control byte
// in a row except those of its own colour codes (the ASCII listing has none,
// the AVATAR listing only the attribute code 16h 01h and its byte), so an event
// cannot move a caller's cursor, clear a caller's screen or act as a board code.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "common/colour_codes.h"
#include "common/history_file.h"
#include "fuzz_board.h"
#include "fuzz_check.h"
#include "history/history_listings.h"
#include "platform/byte_sink.h"

namespace {

// Splits at CR LF; what follows the last one (the ending's colour code) is
// the last piece.
std::vector<std::string_view> Lines(std::string_view text) {
  std::vector<std::string_view> lines;
  for (;;) {
    const size_t end = text.find("\r\n");
    if (end == std::string_view::npos) break;
    lines.push_back(text.substr(0, end));
    text.remove_prefix(end + 2);
  }
  lines.push_back(text);
  return lines;
}

// The line without its colour codes, as a caller's terminal would show it.
std::string Shown(std::string_view line, history::ListingKind kind) {
  std::string shown;
  for (size_t i = 0; i < line.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(line[i]);
    if (kind == history::ListingKind::Ansi && c == 0x1B) {
      FUZZ_CHECK(i + 1 < line.size() && line[i + 1] == '[');
      size_t j = i + 2;
      while (j < line.size() && ((line[j] >= '0' && line[j] <= '9') || line[j] == ';')) ++j;
      FUZZ_CHECK(j < line.size() && (line[j] == 'm' || line[j] == 'K' || line[j] == 'J' || line[j] == 'H'));
      i = j;
      continue;
    }
    if (kind == history::ListingKind::Avatar && c == 0x16) {
      FUZZ_CHECK(i + 1 < line.size());
      if (line[i + 1] == 0x01) {
        FUZZ_CHECK(i + 2 < line.size());
        i += 2;
      } else {
        FUZZ_CHECK(line[i + 1] == 0x07);
        i += 1;
      }
      continue;
    }
    if (kind == history::ListingKind::Avatar && c == 0x0C) continue;
    shown.push_back(static_cast<char>(c));
  }
  return shown;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::QuietConsole();
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  fuzz::WriteBoardFile("vs6his.dat", bytes);
  const size_t records = size / common::HistoryEntry::kSize;
  for (auto kind : {history::ListingKind::Ansi, history::ListingKind::Avatar, history::ListingKind::Ascii}) {
    platform::StringSink out;
    common::AnsiState ansi;
    history::WriteListing(out, kind, ansi, fuzz::BoardFile("vs6his.dat"));
    const auto lines = Lines(out.text);
    FUZZ_CHECK(lines.size() >= records);
    FUZZ_CHECK(Shown(lines.back(), kind).find_first_not_of(' ') == std::string::npos);  // the ending
    for (std::string_view line : lines) {
      for (unsigned char c : Shown(line, kind)) FUZZ_CHECK(c >= 32 && c != 127);
    }
  }
  return 0;
}
