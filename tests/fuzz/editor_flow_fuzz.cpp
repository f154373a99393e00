// The whole editor on a damaged board and any keys and clicks: whatever the
// operator does, vs6.dat stays a file of whole records within the table's 30,
// each record one the editor could have written (strings within capacity,
// colours in range when the editor set them), config.dat stays one record,
// and the history holds whole records.
//
// Input: two bytes give the sizes of the vs6.dat and config.dat parts (in
// units of 64 bytes), those parts follow, then the keys: 0xF0 s is the
// two-code key with scan code s, 0xF1 x y a press at a cell, 0xF2 a release,
// 0xF3 a pause; every other byte is a key code.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "common/config_file.h"
#include "common/history_file.h"
#include "common/news_file.h"
#include "editor/main_menu.h"
#include "editor/vs6_state.h"
#include "fuzz_board.h"
#include "fuzz_check.h"
#include "platform/console/backend.h"

namespace {

void QueueInput(platform::ScriptedBackend& script, const uint8_t* p, const uint8_t* end) {
  while (p < end) {
    const uint8_t b = *p++;
    if (b == 0xF0 && p < end) {
      script.Extended(*p++);
    } else if (b == 0xF1 && end - p >= 2) {
      script.Press(static_cast<uint16_t>(1 + p[0] % 80), static_cast<uint16_t>(1 + p[1] % 25));
      p += 2;
    } else if (b == 0xF2) {
      script.Release();
    } else if (b == 0xF3) {
      script.Pause();
    } else {
      script.Key(b);
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool inBoard = [] {
    if (chdir(fuzz::BoardDir().c_str()) != 0) abort();
    return true;
  }();
  (void)inBoard;
  if (size < 2) return 0;
  const size_t newsSize = std::min<size_t>(size_t{data[0]} * 64, size - 2);
  const size_t configSize = std::min<size_t>(size_t{data[1]} * 64, size - 2 - newsSize);
  const uint8_t* p = data + 2;
  const std::string_view news(reinterpret_cast<const char*>(p), newsSize);
  std::string config(reinterpret_cast<const char*>(p + newsSize), configSize);
  const uint8_t* keys = p + newsSize + configSize;

  // A whole settings record, with the printer off (nothing may start lp here)
  // and the bulletins under names of the fuzzer's own.
  config.resize(common::ConfigRecord::kSize, '\0');
  common::ConfigRecord settings = common::ConfigRecord::Decode(reinterpret_cast<const uint8_t*>(config.data()));
  settings.PrinterOutput = 0;
  settings.AnsiFileName = "NEWS.ANS";
  settings.AvatarFileName = "NEWS.AVT";
  settings.AsciiFileName = "NEWS.ASC";
  const auto settingsBytes = settings.Encode();
  fuzz::WriteBoardFile("config.dat",
                       std::string_view(reinterpret_cast<const char*>(settingsBytes.data()), settingsBytes.size()));
  fuzz::WriteBoardFile("vs6.dat", news);
  unlink("vs6his.dat");
  static const std::string help = fuzz::ReadFile(VS_SOURCE_DIR "/data/vs6.hlp");
  fuzz::WriteBoardFile("vs6.hlp", help);

  platform::ScriptedBackend& script = fuzz::QuietConsole();
  QueueInput(script, keys, data + size);

  editor::Vs6State state;
  const common::ConfigLoad loaded = common::LoadConfig("config.dat");
  if (loaded.Loaded()) state.Config = loaded.record;
  common::LoadNewsTable("vs6.dat", state.Table);
  state.HistoryOpen = state.Config.HistoryOn == 1;
  try {
    editor::MainMenu(state);
  } catch (const platform::InputEnded&) {}

  const std::string saved = fuzz::ReadBoardFile("vs6.dat");
  FUZZ_CHECK(saved.size() % common::NewsItem::kSize == 0 || saved == news);
  if (saved != news) {
    FUZZ_CHECK(saved.size() / common::NewsItem::kSize <= 30);
    for (size_t at = 0; at < saved.size(); at += common::NewsItem::kSize) {
      const auto item = common::NewsItem::Decode(reinterpret_cast<const uint8_t*>(saved.data() + at));
      FUZZ_CHECK(item.Header.length <= 70);
      for (const auto& line : item.Lines) FUZZ_CHECK(line.length <= 76);
    }
  }
  FUZZ_CHECK(fuzz::ReadBoardFile("config.dat").size() == common::ConfigRecord::kSize);
  FUZZ_CHECK(fuzz::ReadBoardFile("vs6his.dat").size() % common::HistoryEntry::kSize == 0);
  return 0;
}
