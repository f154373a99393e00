// vsnews bulletin: the bulletin of the items a script picks, on standard
// output, as a board sends it to its callers: the bytes `vs6 /W` would write to
// the bulletin file of that format for a table of only those items, each page
// ended for the board of vestamar.toml as vs6 ends it.
#include "scripting/bulletin_command.h"

#include "common/board_settings.h"
#include "layout/bulletin_file.h"
#include "scripting/board_command.h"
#include "scripting/calendar.h"
#include "scripting/vsnews_session.h"

namespace scripting {
namespace {

struct Format {
  std::string_view name;
  layout::BulletinKind kind;
};
constexpr Format kFormats[] = {
    {"ans", layout::BulletinKind::Ansi}, {"avt", layout::BulletinKind::Avatar}, {"asc", layout::BulletinKind::Ascii}};

}  // namespace

int Bulletin(Session& s) {
  const Args& a = s.args();
  const std::string formatName = a.format.value_or("ans");
  const Format* format = nullptr;
  for (const Format& f : kFormats) {
    if (f.name == formatName) format = &f;
  }
  if (!format) return s.Usage("--format " + formatName + ": not a format (ans, avt or asc)");
  std::optional<platform::Date> since;
  if (a.since) {
    since = ParseIsoDate(*a.since);
    if (!since) return s.Usage("--since " + *a.since + ": not a date (YYYY-MM-DD)");
  }
  std::string noneLine;
  if (a.ifNone) {
    const Cp437Line line = Utf8ToCp437Line(*a.ifNone, "--if-none", false);
    if (!line.error.empty()) return s.Refuse(line.error);
    noneLine = line.bytes + "\r\n";
  }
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
  s.out() << layout::BulletinBytes(format->kind, s.table(), chosen, s.config(), ansi,
                                   layout::PageEnd{board.settings.board->pageEnd});
  return kDone;
}

}  // namespace scripting
