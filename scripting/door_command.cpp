// vsnews door: the news a caller has not seen, one item at a time, for a board
// to run at logon. Each item is drawn as the bulletin draws it, then the door
// waits for the caller's Return (Q ends it; so does a hang-up or the idle
// limit). No board code is sent: the door itself is the pause. The caller's
// last call is kept in vsnews-calls.dat, recorded only once the items were
// shown, as far as they were.
#include "scripting/door_command.h"

#include <strings.h>

#include <cerrno>
#include <cstdlib>

#include "common/colour_codes.h"
#include "layout/bulletin_file.h"
#include "platform/byte_sink.h"
#include "platform/clock.h"
#include "platform/file_probe.h"
#include "platform/files.h"
#include "scripting/bulletin_options.h"
#include "scripting/calendar.h"
#include "scripting/call_record.h"
#include "scripting/door_caller.h"
#include "scripting/drop_file.h"
#include "scripting/vsnews_session.h"

namespace scripting {
namespace {

using layout::BulletinKind;

// Long enough to read an item twice over, short enough that a caller who left
// does not hold the board's node for long.
constexpr double kDefaultIdleSeconds = 300;
// A drop file is a few hundred bytes.
constexpr uint64_t kLargestDropFile = 64 * 1024;

// One item's page as the door sends it: no code at its end, and for ANSI the
// terminal's attributes back to normal before the first.
std::string Page(BulletinKind kind, const common::NewsItem& item, const common::ConfigRecord& config,
                 common::AnsiState& ansi, bool first) {
  platform::StringSink page;
  switch (kind) {
    case BulletinKind::Ansi:
      if (first) common::AnsiReset(page, ansi);
      layout::WriteAnsiItem(page, ansi, item, config, layout::kDoorPageEnd);
      break;
    case BulletinKind::Avatar: layout::WriteAvatarItem(page, item, config, layout::kDoorPageEnd); break;
    case BulletinKind::Ascii: layout::WriteAsciiItem(page, item, config, layout::kDoorPageEnd); break;
  }
  return std::move(page.text);
}

// What leaves the caller's terminal as the board expects it after the door.
std::string Ending(BulletinKind kind, common::AnsiState& ansi) {
  platform::StringSink end;
  if (kind == BulletinKind::Ansi) common::AnsiReset(end, ansi);
  if (kind == BulletinKind::Avatar) common::AvtSetAttribute(end, common::MakeAttribute(7, 0));
  return std::move(end.text);
}

}  // namespace

int Door(Session& s) {
  const Args& a = s.args();
  if (a.dropfile && a.caller) return s.Usage("--dropfile and --caller both name the caller: give one of them");
  if (!a.dropfile && !a.caller) return s.Usage("the caller is needed: --dropfile FILE or --caller NAME");
  if (a.caller && a.caller->empty()) return s.Usage("--caller needs a name");
  std::optional<BulletinKind> format;
  if (const auto code = ReadFormatOption(s, format)) return *code;
  bool utf8 = false;
  if (a.charset) {
    if (strcasecmp(a.charset->c_str(), "utf-8") == 0 || strcasecmp(a.charset->c_str(), "utf8") == 0) {
      utf8 = true;
    } else if (strcasecmp(a.charset->c_str(), "cp437") != 0) {
      return s.Usage("--charset " + *a.charset + ": not a character set (cp437 or utf-8)");
    }
  }
  double idle = kDefaultIdleSeconds;
  if (a.idle) {
    char* end = nullptr;
    errno = 0;
    idle = std::strtod(a.idle->c_str(), &end);
    if (a.idle->empty() || *end != '\0' || errno != 0 || !(idle >= 1) || idle > 86400)
      return s.Usage("--idle needs a number of seconds from 1 to 86400, not \"" + *a.idle + "\"");
  }
  std::string noneLine;
  if (const auto code = ReadIfNoneOption(s, noneLine)) return *code;

  // Who calls, and what the caller's terminal shows.
  Caller caller;
  BulletinKind kind = BulletinKind::Ansi;
  if (a.dropfile) {
    platform::FileProbe probe = platform::ProbeFile(*a.dropfile);
    if (probe.Missing()) return s.Refuse("the drop file " + *a.dropfile + " is not there; nothing was shown");
    if (!probe.Usable()) return s.Refuse(probe.Problem(*a.dropfile) + "; nothing was shown");
    if (probe.size > kLargestDropFile)
      return s.Refuse(*a.dropfile + " is " + std::to_string(probe.size) + " bytes, too large for a drop file");
    const auto bytes = platform::ReadWholeFile(std::move(probe));
    if (!bytes) return s.Refuse("could not read " + *a.dropfile);
    auto drop =
        ReadDropFile(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()), *a.dropfile);
    if (auto* problem = std::get_if<std::string>(&drop)) return s.Refuse(*problem + "; nothing was shown");
    caller = std::get<DropFile>(drop).caller;
    kind = std::get<DropFile>(drop).terminal;
  } else {
    caller.name = *a.caller;
  }
  if (format) kind = *format;

  // The items dated on or after the caller's last call; every item at a first.
  if (!s.LoadTable()) return kRefused;
  auto calls = ReadLastCalls();
  if (auto* problem = std::get_if<std::string>(&calls)) return s.Refuse(*problem + "; nothing was shown");
  const std::string key = CallerKey(caller);
  const auto last = std::get<LastCalls>(calls).find(key);
  std::vector<int> chosen;
  for (int n = 1; n <= s.table().ItemCount; ++n) {
    const std::optional<platform::Date> day = ItemDate(s.table().Item(n));
    if (last == std::get<LastCalls>(calls).end() || (day && OnOrAfter(*day, last->second))) chosen.push_back(n);
  }
  const platform::Date today = platform::Today();

  Streams& io = s.io();
  // With nothing new the door only sends its line: the terminal and what the
  // caller typed ahead are left to the board.
  std::unique_ptr<CallerLine> line =
      io.inFd >= 0 && io.outFd >= 0
          ? DescriptorCaller(io.inFd, io.outFd, chosen.empty() ? LineUse::SendOnly : LineUse::SendAndWait)
          : StreamCaller(io.in, io.out);
  const auto forCaller = [&](const std::string& cp437) { return utf8 ? PageAsUtf8(cp437) : cp437; };

  size_t shown = 0;
  if (chosen.empty()) {
    if (!noneLine.empty()) line->Send(forCaller(noneLine));
  } else {
    common::AnsiState ansi;
    bool gone = false;
    for (const int n : chosen) {
      if (!line->Send(forCaller(Page(kind, s.table().Item(n), s.config(), ansi, shown == 0)))) {
        gone = true;
        break;
      }
      ++shown;
      const CallerAnswer answer = line->Wait(idle);
      if (answer == CallerAnswer::HungUp) gone = true;
      if (answer != CallerAnswer::Return) break;
    }
    if (!gone) line->Send(forCaller(Ending(kind, ansi)));
  }
  line.reset();  // the terminal as it was, before any wait for the calls file

  std::vector<std::optional<platform::Date>> notShown;
  for (size_t i = shown; i < chosen.size(); ++i) notShown.push_back(ItemDate(s.table().Item(chosen[i])));
  if (const std::optional<platform::Date> next = LastCallAfter(notShown, today)) {
    const std::string problem = RecordCall(key, *next);
    if (!problem.empty()) return s.Refuse("the call was not recorded: " + problem);
  }
  return kDone;
}

}  // namespace scripting
