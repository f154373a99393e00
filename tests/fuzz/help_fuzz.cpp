// The help service on any help file and topic: it shows the topic and goes
// when told, and the file is read once per run: a second F1 after the file
// changed on disk shows exactly what the first one did.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz_board.h"
#include "fuzz_check.h"
#include "platform/console/cells.h"
#include "platform/console/keys.h"
#include "toolkit/help_viewer.h"

namespace {

// Scrolls the way the data says, then leaves with Esc.
void QueueKeys(platform::ScriptedBackend& script, uint8_t moves) {
  const uint8_t scans[] = {platform::keys::kDown, platform::keys::kPgDn, platform::keys::kEnd,
                           platform::keys::kUp,   platform::keys::kPgUp, platform::keys::kHome};
  for (int i = 0; i < (moves & 7); ++i) script.Extended(scans[(moves >> 3) % 6]);
  script.Key(platform::keys::kEsc);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  // 7: a topic the file may lack.
  const auto topic = static_cast<toolkit::HelpTopic>(1 + data[0] % 7);
  const std::string_view file(reinterpret_cast<const char*>(data + 2), size - 2);
  fuzz::WriteBoardFile("vs6.hlp", file);
  toolkit::SetHelpFileName(fuzz::BoardFile("vs6.hlp"));

  QueueKeys(fuzz::QuietConsole(), data[1]);
  toolkit::ShowHelp(topic);
  const platform::CellBuffer first = platform::VideoMemory();

  fuzz::WriteBoardFile("vs6.hlp", "@topic 1 Changed\r\nOther text\r\n");
  QueueKeys(fuzz::QuietConsole(), data[1]);
  toolkit::ShowHelp(topic);
  FUZZ_CHECK(platform::VideoMemory().bytes == first.bytes);
  return 0;
}
