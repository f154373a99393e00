// vsnews bulletin: the bulletin of the items a script picks, on standard
// output, as a board sends it to its callers: the bytes `vs6 /W` would write to
// the bulletin file of that format for a table of only those items, each page
// ended for the board of vestamar.toml as vs6 ends it.
#include "scripting/bulletin_command.h"

#include "common/board_settings.h"
#include "layout/bulletin_file.h"
#include "scripting/board_command.h"
#include "scripting/bulletin_options.h"
#include "scripting/calendar.h"
#include "scripting/vsnews_session.h"

namespace scripting {

int Bulletin(Session& s) {
  const Args& a = s.args();
  std::optional<layout::BulletinKind> format;
  if (const auto code = ReadFormatOption(s, format)) return *code;
  std::optional<platform::Date> since;
  if (a.since) {
    since = ParseIsoDate(*a.since);
    if (!since) return s.Usage("--since " + *a.since + ": not a date (YYYY-MM-DD)");
  }
  std::string noneLine;
  if (const auto code = ReadIfNoneOption(s, noneLine)) return *code;
  const common::BoardSettingsLoad board = common::LoadBoardSettings();
  if (!board.Loaded()) return RefuseBoardSettings(s, board);
  if (!s.LoadTable()) return kRefused;

  // --item and --since together: the item, when it is dated on or after the day.
  std::vector<int> chosen;
  if (a.item) {
    std::optional<int> code;
    const auto n = s.Item(*a.item, code);
    if (!n) return *code;
    chosen.push_back(*n);
  } else {
    for (int n = 1; n <= s.table().ItemCount; ++n) chosen.push_back(n);
  }
  if (since) {
    std::erase_if(chosen, [&](int n) {
      const auto dated = ItemDate(s.table().Item(n));
      return !dated || !OnOrAfter(*dated, *since);
    });
  }
  if (chosen.empty()) {
    s.out() << noneLine;
    return kDone;
  }
  // A fresh emitter state, as a run of `vs6 /W` starts with.
  common::AnsiState ansi;
  s.out() << layout::BulletinBytes(format.value_or(layout::BulletinKind::Ansi), s.table(), chosen, s.config(), ansi,
                                   layout::PageEnd{board.settings.board->pageEnd});
  return kDone;
}

}  // namespace scripting
